// The money type: parsing, truncating arithmetic, conversions.
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/BigInteger.h"

using PassengerOrvellan::BigInteger;

namespace {

TEST(BigInteger, ParsesAndWritesDecimalText) {
    // Printing must give back the exact input for a canonical text. The 39-digit value lies far
    // beyond 64 bits, so the round trip covers large amounts as well as small ones.
    for (const char* text : {"0", "7", "-7", "123456789012345678901234567890123456789", "-50000"})
        EXPECT_EQ(BigInteger::Parse(text).ToString(), text);
    // A plus sign, a negative zero and leading zeros are accepted on input but never written back.
    EXPECT_EQ(BigInteger::Parse("+42").ToString(), "42");
    EXPECT_EQ(BigInteger::Parse("-0").ToString(), "0");
    EXPECT_EQ(BigInteger::Parse("007").ToString(), "7");
    // Written into a text that held another amount (the save's kept money
    // text): nothing of the old one is left, longer or shorter.
    std::string kept = "leftover text from the amount before";
    // The same string is reused through the loop, so each amount is written over the previous one:
    // 39 digits give way to "-7", which then has to grow again.
    for (const char* text : {"123456789012345678901234567890123456789", "-7", "-9223372036854775808",
                             "99999999999999999999999999999999999", "0"}) {
        BigInteger::Parse(text).ToString(kept);
        EXPECT_EQ(kept, text);
    }
    // The whole text must be one optional sign followed by ASCII digits. A lone sign, surrounding
    // spaces and the Arabic-Indic digits of the last entry are all refused.
    for (const char* bad : {"", "+", "-", "1.0", "1e3", "12 ", " 12", "0x10", "--1", "١٢"})
        EXPECT_FALSE(BigInteger::tryParse(bad).has_value()) << bad;
    EXPECT_THROW(BigInteger::Parse("abc"), std::invalid_argument);
}

TEST(BigInteger, DivisionAndRemainderTruncateTowardZero) {
    // The remainder takes the sign of the dividend, so that q * b + r gives a back: for -7 and 2,
    // -3 * 2 + -1 = -7. Flooring would give -4 and 1 instead.
    struct Case {
        long a, b, q, r;
    } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(BigInteger(c.a) / BigInteger(c.b), BigInteger(c.q)) << c.a << "/" << c.b;
        EXPECT_EQ(BigInteger(c.a) % BigInteger(c.b), BigInteger(c.r)) << c.a << "%" << c.b;
    }
    EXPECT_THROW(BigInteger(1) / BigInteger(0), std::domain_error);
    EXPECT_THROW(BigInteger(1) % BigInteger(0), std::domain_error);
}

TEST(BigInteger, BuildsFromIntegersAndTruncatedDoubles) {
    EXPECT_EQ(BigInteger(std::numeric_limits<int>::min()).ToString(), "-2147483648");
    EXPECT_EQ(BigInteger(static_cast<long long>(std::numeric_limits<long long>::max())).ToString(),
              "9223372036854775807");
    // The fraction is cut, not floored or rounded: 2.9 gives 2, and -2.9 gives -2 where flooring
    // would give -3.
    EXPECT_EQ(BigInteger::fromDouble(2.9).ToString(), "2");
    EXPECT_EQ(BigInteger::fromDouble(-2.9).ToString(), "-2");
    EXPECT_EQ(BigInteger::fromDouble(1e20).ToString(), "100000000000000000000");
    EXPECT_THROW(BigInteger::fromDouble(std::nan("")), std::invalid_argument);
    EXPECT_THROW(BigInteger::fromDouble(INFINITY), std::invalid_argument);
}

TEST(BigInteger, ConvertsToFloats) {
    // 16777217 is 2^24 + 1, the first positive integer a 32-bit float cannot hold.
    EXPECT_EQ(BigInteger(16777217).toFloat(), 16777216.0f);  // nearest float
    EXPECT_DOUBLE_EQ(BigInteger::Parse("123456789012").toDouble(), 123456789012.0);
    // 10^40 is above the largest finite float, about 3.4e38, so it becomes infinity. The 64-bit
    // conversion of the same amount returns empty instead of a wrapped number.
    EXPECT_TRUE(std::isinf(BigInteger::Pow(BigInteger(10), 40).toFloat()));
    EXPECT_FALSE(BigInteger::Pow(BigInteger(10), 40).toInt64().has_value());
    EXPECT_EQ(BigInteger(-5).toInt64().value(), -5);
}

TEST(BigInteger, ComparesAndCountsDigits) {
    EXPECT_LT(BigInteger(-3), BigInteger(2));
    EXPECT_GT(BigInteger::Parse("100000000000000000000"), BigInteger(std::numeric_limits<long>::max()));
    struct Case {
        const char* text;
        std::size_t digits;
    } cases[] = {{"0", 1}, {"9", 1}, {"10", 2}, {"-999", 3}, {"1000", 4}, {"99999999999999999999", 20}};
    // The sign is not a digit and zero counts as one. The pairs 9 and 10, -999 and 1000 sit on
    // either side of a power of ten, where an estimate from the bit length could be one off.
    for (const auto& c : cases) EXPECT_EQ(BigInteger::Parse(c.text).digitCount(), c.digits) << c.text;
}

// Amounts held inline and in GMP meet at the 64-bit edges: every operation, on
// every pair of edge values, must give what GMP alone gives.
TEST(BigInteger, EveryOperationAgreesWithGmpAcrossTheSixtyFourBitEdge) {
    // 3037000499 squared is just under 2^63 and 3037000500 squared just over it, so products are
    // checked on both sides of the edge.
    const std::vector<std::string> values = {"0",
                                             "1",
                                             "-1",
                                             "2",
                                             "-2",
                                             "3",
                                             "1000",
                                             "-7",
                                             "4294967296",
                                             "-4294967297",
                                             "9223372036854775807",
                                             "-9223372036854775807",
                                             "-9223372036854775808",
                                             "9223372036854775808",
                                             "-9223372036854775809",
                                             "18446744073709551616",
                                             "3037000499",
                                             "3037000500",
                                             "-3037000500",  // squares around 2^63
                                             "123456789012345678901234567890",
                                             "-98765432109876543210"};
    for (const auto& a : values) {
        // Both orders of each pair are run, which matters for subtraction, division and remainder.
        for (const auto& b : values) {
            SCOPED_TRACE(a + " and " + b);
            const mpz_class x(a), y(b);
            const BigInteger p = BigInteger::Parse(a), q = BigInteger::Parse(b);
            EXPECT_EQ((p + q).ToString(), mpz_class(x + y).get_str());
            EXPECT_EQ((p - q).ToString(), mpz_class(x - y).get_str());
            EXPECT_EQ((p * q).ToString(), mpz_class(x * y).get_str());
            // GMP raises a fatal arithmetic error on a zero divisor, so those pairs are skipped.
            // Among the rest is -2^63 / -1, whose quotient 2^63 no longer fits in 64 signed bits.
            if (y != 0) {
                EXPECT_EQ((p / q).ToString(), mpz_class(x / y).get_str());  // gmpxx truncates too
                EXPECT_EQ((p % q).ToString(), mpz_class(x % y).get_str());
            }
            EXPECT_EQ(p < q, x < y);
            EXPECT_EQ(p == q, x == y);
            // Doubling 2^63 - 1 leaves the 64-bit range while the operand is also the target, so
            // the old value must be read before it is overwritten.
            BigInteger acc = p;  // in place, the operand being the value itself
            acc += acc;
            EXPECT_EQ(acc.ToString(), mpz_class(x + x).get_str());
        }
        const BigInteger p = BigInteger::Parse(a);
        const mpz_class x(a);
        // Negating -2^63 gives 2^63, one more than a signed 64-bit integer can hold.
        EXPECT_EQ((-p).ToString(), mpz_class(-x).get_str()) << a;
        // The GMP call tests against long, so this agreement relies on long being 64 bits wide.
        EXPECT_EQ(p.toInt64().has_value(), x.fits_slong_p()) << a;
        EXPECT_EQ(p.sign(), sgn(x)) << a;
        EXPECT_EQ(p.toDouble(), x.get_d()) << a;
        // Subtracting the minus sign from the text length gives the digit count only because the
        // listed values have no leading zeros or plus sign.
        EXPECT_EQ(p.digitCount(), a.size() - (a[0] == '-' ? 1u : 0u)) << a;
    }
}

TEST(BigInteger, AnAmountBackWithinSixtyFourBitsIsAnOrdinaryNumberAgain) {
    BigInteger money = BigInteger::Parse("9223372036854775807");
    // The sum is 9223372036854775817, past the 64-bit maximum; taking away 9223372036854775800
    // leaves 17.
    money += 10;
    EXPECT_FALSE(money.toInt64().has_value());
    money -= BigInteger::Parse("9223372036854775800");
    EXPECT_EQ(money.toInt64(), 17);
    // Equality must depend on the value alone, not on the large amount it passed through.
    EXPECT_EQ(money, BigInteger(17));
    // The text has more digits than any 64-bit number, yet its value is small: the range is judged
    // by value, not length.
    EXPECT_EQ(BigInteger::Parse("-000000000000000000000000042").toInt64(), -42);
    EXPECT_EQ(BigInteger::Pow(BigInteger(2), 62).toInt64(), std::int64_t{1} << 62);
    // Beyond 2^53 a conversion to double truncates, as for any larger amount.
    const BigInteger odd = BigInteger::Pow(BigInteger(2), 62) + BigInteger(513);
    // Doubles from 2^62 up to 2^63 are 1024 apart. An excess of 513 is past the halfway point, so
    // rounding to nearest would give 2^62 + 1024, while truncation gives 2^62.
    EXPECT_EQ(odd.toDouble(), std::ldexp(1.0, 62));
    // -9.3e18 lies below -2^63, about -9.22e18, while 9.1e18 on the next line still fits in 64
    // bits.
    EXPECT_EQ(BigInteger::fromDouble(-9.3e18).ToString(), "-9300000000000000000");
    EXPECT_EQ(BigInteger::fromDouble(9.1e18).toInt64(), 9100000000000000000);
}

}  // namespace
