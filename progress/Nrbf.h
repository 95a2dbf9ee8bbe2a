#pragma once
// The binary stream format of .NET's BinaryFormatter (MS-NRBF), reduced to
// what a save file needs: one class object whose members are 32-bit integers,
// strings and single-dimension arrays of 32-bit integers.
//
// The writer emits exactly the records BinaryFormatter writes for such an
// object: SerializedStreamHeader, BinaryLibrary, ClassWithMembersAndTypes with
// the member values inline, each array queued and written after the class as
// ArraySinglePrimitive, then MessageEnd. Object ids come from one counter the
// way BinaryFormatter hands them out, so a record whose equal strings were the
// same instance on the .NET side comes out byte for byte the same.
//
// The reader accepts everything BinaryFormatter itself reads back for such an
// object (references in either direction, sparse ids, objects in any order,
// long length prefixes, bytes after MessageEnd) and refuses, with a message
// naming the problem and the byte offset, every record type such a graph never
// holds, every truncation, invalid UTF-8, dangling or mistyped references and
// lengths that the remaining bytes cannot hold. It never allocates from a
// length it has not checked against the bytes left.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lr::nrbf {

enum class MemberKind { Int32, String, Int32Array };

struct Member {
  std::string name;
  MemberKind kind = MemberKind::Int32;
  int32_t int32 = 0;                          // kind Int32
  std::optional<std::string> string;          // kind String; nullopt is null
  std::optional<std::vector<int32_t>> array;  // kind Int32Array; nullopt is null

  static Member Int(std::string name, int32_t value);
  static Member Str(std::string name, std::optional<std::string> value);
  static Member Array(std::string name, std::optional<std::vector<int32_t>> value);

  bool operator==(const Member&) const = default;
};

struct ClassRecord {
  std::string className;    // namespace-qualified, e.g. "Assets.Scripts.Veri"
  std::string libraryName;  // full assembly display name
  std::vector<Member> members;

  // The first member with that name, or nullptr.
  const Member* Find(std::string_view name) const;

  bool operator==(const ClassRecord&) const = default;
};

// Serializes the record as the root (and only) class object of a stream.
// Bytes of a string that break UTF-8 are written as U+FFFD, so the file stays
// readable. Throws std::length_error only for a string, array or member list
// too long for the format's 32-bit lengths.
std::string Write(const ClassRecord& record);

// What the stream's root id names.
enum class RootKind { Class, String, Int32Array };

struct ReadResult {
  bool ok = false;
  std::string error;  // when !ok: what is wrong, with the byte offset

  RootKind rootKind = RootKind::Class;
  int32_t rootId = 0;
  ClassRecord record;  // rootKind Class: the root object, references resolved
};

// Parses a whole stream. Never throws for any input.
ReadResult Read(std::string_view bytes);

// `s` with every byte that breaks UTF-8 (overlong forms, surrogates and
// values past U+10FFFF included) replaced by U+FFFD.
bool IsValidUtf8(std::string_view s);
std::string RepairUtf8(std::string_view s);

// The longest resolved root record Read builds. References let a small file
// name one long string many times; past this the file is refused rather than
// expanded.
inline constexpr size_t kMaxResolvedBytes = size_t{64} << 20;

// The most members a class record may declare. The save record has 19; the
// cap keeps a crafted member count from costing memory out of proportion to
// the file.
inline constexpr int32_t kMaxMembers = 4096;

}  // namespace lr::nrbf
