// The fixed parts of every stream: each class's layout, the header and the library.
#include "progress/save/nrbf/Records.h"

#include "progress/save/nrbf/ByteWriter.h"

namespace Core::Utilities::Nrbf::detail {

namespace {

LayoutBytes makeLayoutBytes(Cls c) {
    LayoutBytes out;
    const ClassDef& cd = def(c);
    {
        Writer w(out.all);
        w.str(cd.name);
    }
    // Only the class name has been written at this point, so the size is the offset of the member
    // count that follows it.
    out.tail = out.all.size();
    Writer w(out.all);
    w.i32(static_cast<std::int32_t>(cd.members.size()));
    for (const auto& m : cd.members) w.str(m.name);
    for (const auto& m : cd.members) w.u8(binaryType(m.type));
    // Types come in member order after all the codes. A string member adds nothing, and _items
    // takes the first branch because primitiveType gives kInt32 for it.
    for (const auto& m : cd.members) {
        if (const std::uint8_t p = primitiveType(m.type)) {
            w.u8(p);
        } else if (m.type == MT::List) {
            w.str(kIntListName);
        } else if (m.type == MT::Ref) {
            w.str(m.typeName, m.array ? "[]" : "");
            w.i32(kLibraryId);
        }
    }
    if (!cd.system) w.i32(kLibraryId);
    return out;
}

}  // namespace

// The table is built on the first call and kept, so the reference stays valid. c must be below
// kClassCount, which rules out kNoClass.
const LayoutBytes& layoutBytes(Cls c) {
    static const std::array<LayoutBytes, kClassCount> all = [] {
        std::array<LayoutBytes, kClassCount> a;
        for (std::size_t k = 0; k < kClassCount; ++k) a[k] = makeLayoutBytes(static_cast<Cls>(k));
        return a;
    }();
    return all[c];
}

std::span<const std::uint8_t> headerBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        Writer w(out);
        w.u8(kHeader);
        w.i32(1);   // root id
        w.i32(-1);  // header id: only remoting headers use it
        w.i32(1);   // version 1.0
        w.i32(0);
        w.u8(kBinaryLibrary);
        // Class layouts name this id as their library. With the root at 1, it is why InOrderReader
        // hands out ids from 3.
        w.i32(kLibraryId);
        w.str(kLibraryName);
        return out;
    }();
    return bytes;
}

}  // namespace Core::Utilities::Nrbf::detail
