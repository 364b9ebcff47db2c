// The save file's bytes: the progress record as a .NET binary-formatter object
// graph (MS-NRBF), written and read for exactly the record's own classes.
//
// The writer lays the graph out as the .NET formatter does: stream header, one
// library record for the game's assembly, the root Core.Utilities.GameDataDomain,
// then every referenced object in the order its reference was written, ids
// increasing from 1, the integer lists as the system library's List<int>.
//
// A stream laid out exactly as the writer lays it out (every save of ours and
// of .NET's formatter) is read in one pass straight into the record; any other
// goes through the reader of any order, which gives the same answers.
//
// The reader is strict and bounded: it knows only these classes with exactly
// their members and member types, refuses any other record, bad or repeated
// ids, dangling references, cycles, lengths beyond the bytes left, invalid
// UTF-8 and trailing bytes. What it keeps while decoding is charged to a
// budget of five bytes per input byte plus 64 KiB, so a record that claims
// more entries than its bytes could hold (a run of nulls is five bytes for any
// count) is refused before anything is allocated for it. On the worst crafted
// 16 MiB file the whole tool peaks at about 5 times the file, the input
// included (docs/reliability.md). Every refusal is a DecodeResult with a message.
//
// Writer and reader keep to one set of limits: a stream of at most
// kMaxStreamBytes, texts of at most kMaxTextBytes, and the reader's budget. A
// record whose entries are all there fits the budget at any size; one of
// mostly missing entries may not. encode() says when the reader would refuse
// what it wrote, and the save manager then writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "progress/save/SavedGameData.h"

namespace Core::Utilities::Nrbf {

// The library name recorded for the game's own classes.
inline constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The type name the integer lists carry.
inline constexpr std::string_view kIntListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// Larger streams are neither written as a save nor read (a save of every
// facility and building the game has is about 4 KiB).
inline constexpr std::size_t kMaxStreamBytes = 16u << 20;
// The longest text a save holds. Its only text is the money, and no play comes
// near this many digits (amounts are made from doubles, below 10^309).
inline constexpr std::size_t kMaxTextBytes = 4096;

struct EncodeResult {
    std::string error;  // set when the reader would refuse the stream: which limit, by how much
    bool ok() const { return error.empty(); }
};

// Appends nothing: out is cleared and receives the whole stream, written even
// when the result says the reader would refuse it (the tests make such streams).
EncodeResult encode(const SavedGameData& record, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> encode(const SavedGameData& record);

struct DecodeResult {
    std::optional<SavedGameData> record;  // set on success
    std::string error;                    // set on failure: what was wrong and at which byte
    bool ok() const { return record.has_value(); }
};

DecodeResult decode(std::span<const std::uint8_t> bytes);
// The same answer into a record decoded before, whose storage is reused: a
// stream in our own order of the same shape as the last decodes without
// allocating. True with the record as decode() gives it; false with error
// saying why decode() refuses the stream (the record is then unspecified).
bool decode(std::span<const std::uint8_t> bytes, SavedGameData& into, std::string& error);
// The same with the reader of any order alone (decode() reads a stream in our
// own order in one pass first); the tests and the fuzz target hold the two to
// the same answers.
DecodeResult decodeAnyOrder(std::span<const std::uint8_t> bytes);

// The capacity a .NET List<int> grown by single additions has at this size.
int listCapacity(std::size_t size);

}  // namespace Core::Utilities::Nrbf
