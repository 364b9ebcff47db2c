#!/usr/bin/env python3
"""Assembles the save fixtures byte by byte, record by record, as the .NET
BinaryFormatter lays out a Core.Utilities.GameDataDomain graph (MS-NRBF), with
no help from the game's own writer. Run from anywhere; writes beside itself.

  played.binary   a played record laid out exactly as .NET writes a live one
                  (lists grown by Add, the one shared empty array, ClassWithId reuse)
  quirks.binary   what .NET writes for odd but valid graphs: runs of nulls
                  (ObjectNull, ObjectNullMultiple256, ObjectNullMultiple), a list
                  whose capacity exceeds what doubling gives, one list object
                  referenced from two members, null members
  bad/*.binary    streams the reader must refuse (see BAD below)
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
LIB = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
LIST = ("System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]")

# member kinds: (BinaryTypeEnum, additional info)
I32, I64, F32, BOOL, STR, LST = "i32", "i64", "f32", "bool", "str", "list"


def CLS(name):
    return ("cls", name)


ITEMS = "items"

CLASSES = {
    "Core.Utilities.GameDataDomain": [
        ("buildDomains", CLS("Core.Utilities.BuildDomain[]")),
        ("facilities", CLS("Core.Utilities.FacilityDomain[]")),
        ("completedTaskIds", LST),
        ("tasks", CLS("Core.Utilities.TaskDomain[]")),
        ("currency", CLS("Core.Utilities.CurrencyDomain")),
        ("propaganda", CLS("Core.Utilities.PropagandaDomain")),
        ("doubleEarn", CLS("Core.Utilities.DoubleEarnDomain")),
        ("offLineSecond", I64),
        ("guideStepId", I32),
        ("timeLimited", CLS("Core.Utilities.TimeLimitedDomain")),
        ("completedNewTaskIds", LST),
        ("newTask", CLS("Core.Utilities.TaskDomain")),
        ("legendaries", CLS("Core.Utilities.LegendaryDomain[]")),
    ],
    "Core.Utilities.BuildDomain": [("id", I32), ("childrenlevels", LST)],
    "Core.Utilities.FacilityDomain": [("id", I32), ("level_1", I32), ("level_2", I32), ("level_3", I32),
                                      ("isLock", BOOL)],
    "Core.Utilities.TaskDomain": [("id", I32), ("value", I32)],
    "Core.Utilities.CurrencyDomain": [("money", STR), ("diamond", I32)],
    "Core.Utilities.PropagandaDomain": [("id", I32), ("timeLeft", F32)],
    "Core.Utilities.DoubleEarnDomain": [("time", F32), ("count", I32)],
    "Core.Utilities.LegendaryDomain": [("id", I32), ("lv", I32)],
    "Core.Utilities.TimeLimitedDomain": [("id", I32), ("value", I32), ("timeLeft", F32)],
    LIST: [("_items", ITEMS), ("_size", I32), ("_version", I32)],
}


def lps(s):
    b = s.encode("utf-8") if isinstance(s, str) else s
    n, out = len(b), bytearray()
    while True:
        c = n & 0x7F
        n >>= 7
        out.append(c | 0x80 if n else c)
        if not n:
            return bytes(out) + b


def i32(v): return struct.pack("<i", v)
def i64(v): return struct.pack("<q", v)
def f32(v): return struct.pack("<f", v)


def header(root=1, major=1, minor=0):
    return b"\x00" + i32(root) + i32(-1) + i32(major) + i32(minor)


def library(lib_id=2, name=LIB):
    return b"\x0c" + i32(lib_id) + lps(name)


def class_full(obj_id, name, lib_id=2):
    members = CLASSES[name]
    system = name == LIST
    out = bytearray(b"\x04" if system else b"\x05")
    out += i32(obj_id) + lps(name) + i32(len(members))
    for m, _ in members:
        out += lps(m)
    codes = {I32: 0, I64: 0, F32: 0, BOOL: 0, STR: 1, LST: 3, ITEMS: 7}
    for _, k in members:
        out.append(4 if isinstance(k, tuple) else codes[k])
    for _, k in members:
        if isinstance(k, tuple):
            out += lps(k[1]) + i32(lib_id)
        elif k == LST:
            out += lps(LIST)
        elif k in (I32, ITEMS):
            out.append(8)
        elif k == I64:
            out.append(9)
        elif k == F32:
            out.append(11)
        elif k == BOOL:
            out.append(1)
    if not system:
        out += i32(lib_id)
    return bytes(out)


def class_with_id(obj_id, meta):
    return b"\x01" + i32(obj_id) + i32(meta)


def ref(i): return b"\x09" + i32(i)


NULL = b"\x0a"
END = b"\x0b"


def nulls(n):
    if n == 1:
        return NULL
    if n < 256:
        return b"\x0d" + bytes([n])
    return b"\x0e" + i32(n)


def obj_string(obj_id, s): return b"\x06" + i32(obj_id) + lps(s)


def array(obj_id, elem, length, lib_id=2):
    return b"\x07" + i32(obj_id) + b"\x00" + i32(1) + i32(length) + b"\x04" + lps(elem) + i32(lib_id)


def ints(obj_id, values, capacity):
    return b"\x0f" + i32(obj_id) + i32(capacity) + b"\x08" + b"".join(i32(v) for v in values) + \
        i32(0) * (capacity - len(values))


class Graph:
    """Hands out class records the way the formatter does: the first object of a
    class carries the full layout, later ones point at it."""

    def __init__(self):
        self.meta = {}

    def cls(self, obj_id, name):
        if name in self.meta:
            return class_with_id(obj_id, self.meta[name])
        self.meta[name] = obj_id
        return class_full(obj_id, name)


def played():
    """A played record: 3 buildings (the third not built), 4 facilities, 2 done
    tasks, 3 shown, 1 done new task, 2 legendaries. Ids follow the formatter:
    1 root, 2 library, 3..13 the root's members in order, then the queue."""
    g = Graph()
    out = bytearray(header() + library())
    out += g.cls(1, "Core.Utilities.GameDataDomain")
    out += ref(3) + ref(4) + ref(5) + ref(6) + ref(7) + ref(8) + ref(9)
    out += i64(1700000000) + i32(12)
    out += ref(10) + ref(11) + ref(12) + ref(13)
    # 3: buildDomains -> 14, 15, 16
    out += array(3, "Core.Utilities.BuildDomain", 3) + ref(14) + ref(15) + ref(16)
    # 4: facilities -> 17..20
    out += array(4, "Core.Utilities.FacilityDomain", 4) + ref(17) + ref(18) + ref(19) + ref(20)
    # 5: completedTaskIds [1, 2]: items 21
    out += g.cls(5, LIST) + ref(21) + i32(2) + i32(2)
    # 6: tasks -> 22, 23, 24
    out += array(6, "Core.Utilities.TaskDomain", 3) + ref(22) + ref(23) + ref(24)
    # 7: currency, money string 25
    out += g.cls(7, "Core.Utilities.CurrencyDomain") + obj_string(25, "123456789012345678901234567890123") + i32(7)
    out += g.cls(8, "Core.Utilities.PropagandaDomain") + i32(2) + f32(35.5)
    out += g.cls(9, "Core.Utilities.DoubleEarnDomain") + f32(120.25) + i32(4)
    out += g.cls(10, "Core.Utilities.TimeLimitedDomain") + i32(3) + i32(5) + f32(-1.5)
    # 11: completedNewTaskIds [1]: items 26
    out += g.cls(11, LIST) + ref(26) + i32(1) + i32(1)
    # 12: newTask, the first TaskDomain written
    out += g.cls(12, "Core.Utilities.TaskDomain") + i32(2) + i32(40)
    # 13: legendaries -> 27, 28
    out += array(13, "Core.Utilities.LegendaryDomain", 2) + ref(27) + ref(28)
    # buildings: lists 29, 30, 31
    out += g.cls(14, "Core.Utilities.BuildDomain") + i32(0) + ref(29)
    out += g.cls(15, "Core.Utilities.BuildDomain") + i32(1) + ref(30)
    out += g.cls(16, "Core.Utilities.BuildDomain") + i32(2) + ref(31)
    for obj_id, fid, l1, l2, l3, lock in [(17, 0, 5, 3, 2, 0), (18, 1, 1, 1, 1, 0), (19, 2, 0, 0, 0, 1),
                                          (20, 3, 0, 0, 0, 1)]:
        out += g.cls(obj_id, "Core.Utilities.FacilityDomain") + i32(fid) + i32(l1) + i32(l2) + i32(l3) + \
            bytes([lock])
    out += ints(21, [1, 2], 4)
    for obj_id, tid, val in [(22, 3, 0), (23, 4, 17), (24, 5, 0)]:
        out += g.cls(obj_id, "Core.Utilities.TaskDomain") + i32(tid) + i32(val)
    out += ints(26, [1], 4)
    out += g.cls(27, "Core.Utilities.LegendaryDomain") + i32(1) + i32(3)
    out += g.cls(28, "Core.Utilities.LegendaryDomain") + i32(2) + i32(0)
    # list 29: five machines -> capacity 8; list 30: one machine; list 31: empty,
    # holding the shared empty array (the first empty list of the graph)
    out += g.cls(29, LIST) + ref(32) + i32(5) + i32(5)
    out += g.cls(30, LIST) + ref(33) + i32(1) + i32(1)
    out += g.cls(31, LIST) + ref(34) + i32(0) + i32(0)
    out += ints(32, [3, 2, 2, 1, 1], 8)
    out += ints(33, [1], 4)
    out += ints(34, [], 0)
    out += END
    return bytes(out)


def quirks():
    """Nulls and sharing: buildDomains [B, null, null, B] (a run of two), the
    facilities array of 300 entries with its one facility in the middle (runs of
    150 and 149 as ObjectNullMultiple256), tasks as 300 nulls (ObjectNullMultiple)
    and one task, one list object shared by completedTaskIds and
    completedNewTaskIds with capacity 16 for 3 entries, propaganda and newTask null,
    a legendary array holding a single ObjectNull."""
    g = Graph()
    out = bytearray(header() + library())
    out += g.cls(1, "Core.Utilities.GameDataDomain")
    # 3 buildDomains, 4 facilities, 5 the shared list, 6 tasks, 7 currency, propaganda null, 8 doubleEarn
    out += ref(3) + ref(4) + ref(5) + ref(6) + ref(7) + NULL + ref(8)
    out += i64(-9223372036854775808) + i32(-2)
    # 9 timeLimited, the shared list again, newTask null, 10 legendaries
    out += ref(9) + ref(5) + NULL + ref(10)
    out += array(3, "Core.Utilities.BuildDomain", 4) + ref(11) + nulls(2) + ref(12)
    out += array(4, "Core.Utilities.FacilityDomain", 300) + nulls(150) + ref(13) + nulls(149)
    out += g.cls(5, LIST) + ref(14) + i32(3) + i32(9)
    out += array(6, "Core.Utilities.TaskDomain", 301) + nulls(300) + ref(15)
    out += g.cls(7, "Core.Utilities.CurrencyDomain") + obj_string(16, "-5") + i32(2147483647)
    out += g.cls(8, "Core.Utilities.DoubleEarnDomain") + f32(-0.0) + i32(0)
    out += g.cls(9, "Core.Utilities.TimeLimitedDomain") + i32(0) + i32(0) + f32(0.0)
    out += array(10, "Core.Utilities.LegendaryDomain", 1) + NULL
    # building 11: list null; building 12: list with capacity 4
    out += g.cls(11, "Core.Utilities.BuildDomain") + i32(7) + NULL
    out += g.cls(12, "Core.Utilities.BuildDomain") + i32(8) + ref(17)
    out += g.cls(13, "Core.Utilities.FacilityDomain") + i32(20) + i32(10) + i32(10) + i32(10) + b"\x00"
    out += ints(14, [9, 8, 7], 16)
    out += g.cls(15, "Core.Utilities.TaskDomain") + i32(99) + i32(-1)
    out += g.cls(17, LIST) + ref(18) + i32(2) + i32(2)
    out += ints(18, [4, 4], 4)
    out += END
    return bytes(out)


def minimal(body_members=None, extra=b"", tail=END):
    """A root with every member null (the smallest record), then extra records."""
    g = Graph()
    out = bytearray(header() + library())
    out += g.cls(1, "Core.Utilities.GameDataDomain")
    out += body_members if body_members is not None else (NULL * 7 + i64(0) + i32(0) + NULL * 4)
    out += extra + tail
    return bytes(out)


def with_currency(currency_record, extra=b""):
    return minimal(NULL * 4 + ref(3) + NULL * 2 + i64(0) + i32(0) + NULL * 4, currency_record + extra)


CUR = "Core.Utilities.CurrencyDomain"


def bad():
    p = played()
    root_start = len(header() + library())
    cases = {
        "version_1_1": header(minor=1) + p[17:],
        "version_2_0": header(major=2) + p[17:],
        "root_id_zero": header(root=0) + p[17:],
        "no_header": p[17:],
        "trailing_byte": p + b"\x00",
        "no_end": p[:-1],
        "unknown_record": p[:root_start] + b"\x15" + p[root_start + 1:],
        "class_with_members_untyped": minimal(extra=b"", tail=END).replace(b"\x05\x01\x00\x00\x00", b"\x03\x01\x00\x00\x00", 1),
        "unknown_class": header() + library() + b"\x05" + i32(1) + lps("System.Diagnostics.Process") +
        i32(0) + i32(2) + END,
        "root_not_found": header(root=99) + p[17:],
        "root_is_not_the_record": header(root=7) + p[17:],
        "dangling_reference": with_currency(b""),
        "repeated_id": with_currency(class_full(3, CUR) + obj_string(1, "5") + i32(0)),
        "id_zero": with_currency(class_full(3, CUR) + obj_string(0, "5") + i32(0)),
        "string_too_long": with_currency(class_full(3, CUR) + b"\x06" + i32(4) + b"\xff\xff\xff\xff\x07"),
        "string_length_six_bytes": with_currency(class_full(3, CUR) + b"\x06" + i32(4) +
                                                 b"\xff\xff\xff\xff\xff\x01"),
        "invalid_utf8": with_currency(class_full(3, CUR) + b"\x06" + i32(4) + b"\x02\xc3\x28" + i32(0)),
        "overlong_utf8": with_currency(class_full(3, CUR) + b"\x06" + i32(4) + b"\x02\xc0\xaf" + i32(0)),
        "surrogate_utf8": with_currency(class_full(3, CUR) + b"\x06" + i32(4) + b"\x03\xed\xa0\x80" + i32(0)),
        "bad_boolean": minimal(ref(3) + NULL * 6 + i64(0) + i32(0) + NULL * 4,
                               array(3, "Core.Utilities.FacilityDomain", 1) + ref(4) +
                               class_full(4, "Core.Utilities.FacilityDomain") + i32(0) * 4 + b"\x02"),
        "wrong_member_name": minimal(extra=b"").replace(lps("guideStepId"), lps("guideStepXd"), 1),
        "wrong_member_type": minimal(extra=b"").replace(b"\x00\x00\x04\x03\x04\x04", b"\x00\x00\x04\x01\x04\x04", 1),
        "negative_array_length": minimal(ref(3) + NULL * 6 + i64(0) + i32(0) + NULL * 4,
                                         array(3, "Core.Utilities.BuildDomain", -1)),
        "huge_array_length": minimal(ref(3) + NULL * 6 + i64(0) + i32(0) + NULL * 4,
                                     array(3, "Core.Utilities.BuildDomain", 0x7FFFFFFF) + b"\x0e" + i32(0x7FFFFFFF)),
        "huge_int_array": minimal(NULL * 2 + ref(3) + NULL * 4 + i64(0) + i32(0) + NULL * 4,
                                  class_full(3, LIST) + ref(4) + i32(0) + i32(0) + b"\x0f" + i32(4) +
                                  i32(0x7FFFFFFF) + b"\x08"),
        "null_run_overflows_array": minimal(ref(3) + NULL * 6 + i64(0) + i32(0) + NULL * 4,
                                            array(3, "Core.Utilities.BuildDomain", 2) + nulls(3)),
        "list_size_beyond_items": minimal(NULL * 2 + ref(3) + NULL * 4 + i64(0) + i32(0) + NULL * 4,
                                          class_full(3, LIST) + ref(4) + i32(5) + i32(0) + ints(4, [1], 4)),
        "wrong_class_for_member": minimal(NULL * 4 + ref(3) + NULL * 2 + i64(0) + i32(0) + NULL * 4,
                                          class_full(3, "Core.Utilities.TaskDomain") + i32(0) + i32(0)),
        "cycle": minimal(ref(3) + NULL * 6 + i64(0) + i32(0) + NULL * 4,
                         array(3, "Core.Utilities.BuildDomain", 1) + ref(3)),
        "element_refers_to_root": minimal(ref(3) + NULL * 6 + i64(0) + i32(0) + NULL * 4,
                                          array(3, "Core.Utilities.BuildDomain", 1) + ref(1)),
        "unreferenced_object": minimal(extra=class_full(3, "Core.Utilities.TaskDomain") + i32(0) + i32(0)),
        "nested_object": minimal(NULL * 4 + class_full(3, CUR) + NULL + i32(0) + NULL * 2 + i64(0) + i32(0) +
                                 NULL * 4),
        "top_level_string": minimal(extra=obj_string(3, "x")),
        "undefined_library": minimal(ref(3) + NULL * 6 + i64(0) + i32(0) + NULL * 4,
                                     array(3, "Core.Utilities.BuildDomain", 0, lib_id=9)),
        "class_with_id_unknown_layout": minimal(NULL * 4 + ref(3) + NULL * 2 + i64(0) + i32(0) + NULL * 4,
                                                class_with_id(3, 77) + NULL + i32(0)),
        "empty": b"",
    }
    return cases


def main():
    with open(os.path.join(HERE, "played.binary"), "wb") as f:
        f.write(played())
    with open(os.path.join(HERE, "quirks.binary"), "wb") as f:
        f.write(quirks())
    os.makedirs(os.path.join(HERE, "bad"), exist_ok=True)
    for name, data in bad().items():
        with open(os.path.join(HERE, "bad", name + ".binary"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
