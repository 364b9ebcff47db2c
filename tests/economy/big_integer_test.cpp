// The money type: parsing, truncating arithmetic, conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/BigInteger.h"

using PassengerOrvellan::BigInteger;

namespace {

TEST(BigInteger, ParsesAndWritesDecimalText) {
    for (const char* text : {"0", "7", "-7", "123456789012345678901234567890123456789", "-50000"})
        EXPECT_EQ(BigInteger::Parse(text).ToString(), text);
    EXPECT_EQ(BigInteger::Parse("+42").ToString(), "42");
    EXPECT_EQ(BigInteger::Parse("-0").ToString(), "0");
    EXPECT_EQ(BigInteger::Parse("007").ToString(), "7");
    for (const char* bad : {"", "+", "-", "1.0", "1e3", "12 ", " 12", "0x10", "--1", "١٢"})
        EXPECT_FALSE(BigInteger::tryParse(bad).has_value()) << bad;
    EXPECT_THROW(BigInteger::Parse("abc"), std::invalid_argument);
}

TEST(BigInteger, DivisionAndRemainderTruncateTowardZero) {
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
    EXPECT_EQ(BigInteger::fromDouble(2.9).ToString(), "2");
    EXPECT_EQ(BigInteger::fromDouble(-2.9).ToString(), "-2");
    EXPECT_EQ(BigInteger::fromDouble(1e20).ToString(), "100000000000000000000");
    EXPECT_THROW(BigInteger::fromDouble(std::nan("")), std::invalid_argument);
    EXPECT_THROW(BigInteger::fromDouble(INFINITY), std::invalid_argument);
}

TEST(BigInteger, ConvertsToFloats) {
    EXPECT_EQ(BigInteger(16777217).toFloat(), 16777216.0f);  // nearest float
    EXPECT_DOUBLE_EQ(BigInteger::Parse("123456789012").toDouble(), 123456789012.0);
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
    for (const auto& c : cases) EXPECT_EQ(BigInteger::Parse(c.text).digitCount(), c.digits) << c.text;
}

}  // namespace
