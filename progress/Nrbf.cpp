/*
 * Turns a class record into a BinaryFormatter stream and back. Write runs over the members in
 * order, puts integers and strings inline through Out and queues the arrays until the class record
 * is complete. Read hands the bytes to a Parser, whose Run loop files strings, arrays and classes
 * in tables under their object ids. References may point forward, so they are only collected while
 * reading and are followed by Resolve once MessageEnd is reached. A problem in the input is thrown
 * as a Failure, which Read turns into an error result.
 */
#include "progress/Nrbf.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace lr::nrbf {

namespace {

// RecordTypeEnum values.
enum Record : uint8_t {
  kHeader = 0x00,
  kClassWithMembersAndTypes = 0x05,
  kObjectString = 0x06,
  kMemberReference = 0x09,
  kObjectNull = 0x0A,
  kMessageEnd = 0x0B,
  kLibrary = 0x0C,
  kArraySinglePrimitive = 0x0F,
};

// BinaryTypeEnum values.
enum BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

constexpr uint8_t kInt32 = 8;  // PrimitiveTypeEnum Int32

// The header BinaryFormatter writes: root id 1, header id -1, version 1.0.
constexpr int32_t kRootId = 1;
// Ids 1 and 2 are taken by the root object and the library, so the first string or array that
// Write meets gets id 3.
constexpr int32_t kLibraryId = 2;

// A null result means the byte is no known record type. Run relies on this to tell a known record
// that a save file does not use from an unknown one.
const char* RecordName(uint8_t type) {
  switch (type) {
    case 0x00: return "SerializedStreamHeader";
    case 0x01: return "ClassWithId";
    case 0x02: return "SystemClassWithMembers";
    case 0x03: return "ClassWithMembers";
    case 0x04: return "SystemClassWithMembersAndTypes";
    case 0x05: return "ClassWithMembersAndTypes";
    case 0x06: return "BinaryObjectString";
    case 0x07: return "BinaryArray";
    case 0x08: return "MemberPrimitiveTyped";
    case 0x09: return "MemberReference";
    case 0x0A: return "ObjectNull";
    case 0x0B: return "MessageEnd";
    case 0x0C: return "BinaryLibrary";
    case 0x0D: return "ObjectNullMultiple256";
    case 0x0E: return "ObjectNullMultiple";
    case 0x0F: return "ArraySinglePrimitive";
    case 0x10: return "ArraySingleObject";
    case 0x11: return "ArraySingleString";
    case 0x15: return "MethodCall";
    case 0x16: return "MethodReturn";
    default: return nullptr;
  }
}

const char* PrimitiveName(uint8_t type) {
  switch (type) {
    case 1: return "Boolean";
    case 2: return "Byte";
    case 3: return "Char";
    case 5: return "Decimal";
    case 6: return "Double";
    case 7: return "Int16";
    case 8: return "Int32";
    case 9: return "Int64";
    case 10: return "SByte";
    case 11: return "Single";
    case 12: return "TimeSpan";
    case 13: return "DateTime";
    case 14: return "UInt16";
    case 15: return "UInt32";
    case 16: return "UInt64";
    case 17: return "Null";
    case 18: return "String";
    default: return nullptr;
  }
}

// Null for anything above 7; ReadClass uses that as its range check on the type byte.
const char* BinaryTypeName(uint8_t type) {
  switch (type) {
    case kPrimitive: return "Primitive";
    case kString: return "String";
    case kObject: return "Object";
    case kSystemClass: return "SystemClass";
    case kClass: return "Class";
    case kObjectArray: return "ObjectArray";
    case kStringArray: return "StringArray";
    case kPrimitiveArray: return "PrimitiveArray";
    default: return nullptr;
  }
}

std::string Hex(uint8_t b) {
  static const char digits[] = "0123456789abcdef";
  return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// 0x0A gives "0x0a (ObjectNull)", while a byte without a name, such as 0x30, gives just "0x30".
std::string RecordLabel(uint8_t type) {
  const char* name = RecordName(type);
  return name ? Hex(type) + " (" + name + ")" : Hex(type);
}

const char* KindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::Int32: return "an Int32";
    case MemberKind::String: return "a string";
    case MemberKind::Int32Array: return "an Int32 array";
  }
  return "?";
}

const char* ObjectName(RootKind kind) {
  switch (kind) {
    case RootKind::Class: return "a class object";
    case RootKind::String: return "a string";
    case RootKind::Int32Array: return "an Int32 array";
  }
  return "?";
}

// Returns the offset of the first byte that breaks UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included), or npos.
size_t FindInvalidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<uint8_t>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80. A
    // continuation byte (80 to BF) in this place matches no branch either and is reported as the
    // bad byte.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      // After E0 a second byte below A0 would encode a value that fits in two bytes; after ED one
      // above 9F would give a surrogate, U+D800 to U+DFFF.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      // After F0 a second byte below 90 would encode a value under U+10000, which fits in three
      // bytes; after F4 one above 8F would pass U+10FFFF.
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return i;
    }
    // A sequence cut off by the end of the text is reported at its lead byte. The test also keeps
    // the reads of the following bytes inside the view.
    if (n - i < len) return i;
    const auto c1 = static_cast<uint8_t>(s[i + 1]);
    if (c1 < lo || c1 > hi) return i;
    for (size_t k = 2; k < len; ++k) {
      const auto ck = static_cast<uint8_t>(s[i + k]);
      if (ck < 0x80 || ck > 0xBF) return i;
    }
    i += len;
  }
  return std::string_view::npos;
}

// ---------------------------------------------------------------- writing

class Out {
 public:
  void U8(uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  // Lowest byte first, whatever the byte order of the machine: 1 becomes 01 00 00 00 and -1
  // becomes FF FF FF FF.
  void I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>(u >> shift));
  }
  // The repair has to come before the length is written, because each replaced byte grows to three
  // and the prefix counts bytes.
  void Lps(std::string_view s) {
    if (FindInvalidUtf8(s) != std::string_view::npos) {
      LpsBytes(RepairUtf8(s));
    } else {
      LpsBytes(s);
    }
  }
  void Reserve(size_t n) { bytes_.reserve(n); }
  // Moves the buffer out, so the Out object is finished after this call.
  std::string Take() { return std::move(bytes_); }

 private:
  void LpsBytes(std::string_view s) {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      throw std::length_error("string too long for a length-prefixed string");
    }
    auto len = static_cast<uint32_t>(s.size());
    // The length goes out seven bits at a time, lowest first, with the top bit set on every byte
    // but the last. A length of 300 is written as AC 02: the low seven bits 2C with the top bit,
    // then 300 >> 7 = 2. An empty string is the single byte 00.
    while (len >= 0x80) {
      U8(static_cast<uint8_t>(len | 0x80));
      len >>= 7;
    }
    U8(static_cast<uint8_t>(len));
    bytes_.append(s);
  }

  std::string bytes_;
};

int32_t CheckedCount(size_t n, const char* what) {
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error(std::string(what) + " too long for the format");
  }
  return static_cast<int32_t>(n);
}

// ---------------------------------------------------------------- reading

struct Failure {
  std::string message;
};

// Good for one pass over one stream: pos_ only moves forward and Resolve moves the root record out
// of classes_. The parser keeps a view, so the bytes must outlive it.
class Parser {
 public:
  explicit Parser(std::string_view bytes) : in_(bytes) {}

  ReadResult Run();

 private:
  struct Object {
    RootKind kind;
    size_t index;   // into strings_, arrays_ or classes_
    size_t offset;  // where its record starts
  };
  // A member's reference as it was read. The offset is kept so that Resolve, which runs after the
  // whole stream has been read, can still name the place of a reference that fails.
  struct PendingRef {
    size_t member;
    int32_t id;
    size_t offset;
  };
  struct Class {
    ClassRecord record;
    int32_t libraryId = 0;
    size_t offset = 0;
    std::vector<PendingRef> refs;
  };

  // Does not return, so the code after a failed check may rely on the condition without an else
  // branch.
  [[noreturn]] static void Fail(size_t at, const std::string& message) {
    throw Failure{message + " (at byte " + std::to_string(at) + ")"};
  }
  size_t Left() const { return in_.size() - pos_; }
  // Must run before bytes are taken from in_, since indexing a string_view does no bounds check.
  // U8 and I32 do this themselves; code that takes a longer run compares with Left() first.
  void Need(size_t n, const char* what) const {
    if (Left() < n) {
      Fail(pos_, std::string("truncated: the file ends inside ") + what);
    }
  }
  uint8_t U8(const char* what) {
    Need(1, what);
    return static_cast<uint8_t>(in_[pos_++]);
  }
  int32_t I32(const char* what) {
    Need(4, what);
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= uint32_t{static_cast<uint8_t>(in_[pos_ + k])} << (8 * k);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  std::string Lps(const char* what);

  void Define(int32_t id, RootKind kind, size_t index, size_t at);
  int32_t ReadString(size_t at);
  int32_t ReadArray(size_t at);
  void ReadLibrary(size_t at);
  void ReadClass(size_t at);
  void ReadMemberValue(Class& cls, size_t member, uint8_t binaryType);
  void Resolve(ReadResult& result);

  std::string_view in_;
  size_t pos_ = 0;
  int32_t rootId_ = 0;
  std::unordered_map<int32_t, Object> objects_;
  std::unordered_map<int32_t, std::string> libraries_;
  std::vector<std::string> strings_;
  std::vector<std::vector<int32_t>> arrays_;
  std::vector<Class> classes_;
};

std::string Parser::Lps(const char* what) {
  const size_t start = pos_;
  uint32_t len = 0;
  for (int i = 0;; ++i) {
    const uint8_t b = U8(what);
    // The fifth byte adds bits 28 and up, so only its low three bits may be set for the length to
    // stay within 31 bits. The mask F8 also covers the continuation bit, so the loop cannot go
    // past five bytes. AC 02 reads as 0x2C + (2 << 7) = 300.
    if (i == 4 && (b & 0xF8) != 0) {
      Fail(start, std::string("the length of ") + what + " exceeds 2147483647 bytes");
    }
    len |= uint32_t{static_cast<uint8_t>(b & 0x7F)} << (7 * i);
    if ((b & 0x80) == 0) break;
  }
  // Compared before the text is copied, so a false length costs no memory.
  if (len > Left()) {
    Fail(start, std::string("truncated: ") + what + " of " + std::to_string(len) +
                    " bytes, but only " + std::to_string(Left()) + " bytes are left");
  }
  std::string_view text = in_.substr(pos_, len);
  const size_t bad = FindInvalidUtf8(text);
  if (bad != std::string_view::npos) {
    Fail(pos_ + bad, std::string(what) + " is not valid UTF-8");
  }
  pos_ += len;
  return std::string(text);
}

// Strings, arrays and classes share one id space, so an id may be used once across all three. The
// index is the size of the target table before the new entry is added; callers must therefore
// append exactly that entry next, or the id would point at the wrong one.
void Parser::Define(int32_t id, RootKind kind, size_t index, size_t at) {
  if (id == 0) Fail(at, "object id 0 is not a valid id");
  auto [it, inserted] = objects_.try_emplace(id, Object{kind, index, at});
  if (!inserted) {
    Fail(at, "object id " + std::to_string(id) + " is defined twice (first at byte " +
                 std::to_string(it->second.offset) + ")");
  }
}

int32_t Parser::ReadString(size_t at) {
  const int32_t id = I32("a BinaryObjectString");
  std::string value = Lps("a string value");
  Define(id, RootKind::String, strings_.size(), at);
  strings_.push_back(std::move(value));
  return id;
}

int32_t Parser::ReadArray(size_t at) {
  const int32_t id = I32("an ArraySinglePrimitive");
  const size_t lengthAt = pos_;
  const int32_t length = I32("an ArraySinglePrimitive");
  const uint8_t type = U8("an ArraySinglePrimitive");
  // Must come before the cast to size_t below, which would turn a negative length into a huge one.
  if (length < 0) Fail(lengthAt, "array length " + std::to_string(length) + " is negative");
  if (type != kInt32) {
    const char* name = PrimitiveName(type);
    Fail(pos_ - 1, "an array of " + (name ? std::string(name) : "primitive type " + Hex(type)) +
                       " is not used by a save file (only Int32 arrays are)");
  }
  // Dividing the bytes left avoids an overflow that multiplying the length could cause. With 10
  // bytes left, 10 / 4 = 2, so a length of 3 is refused before the vector is allocated.
  if (static_cast<size_t>(length) > Left() / 4) {
    Fail(lengthAt, "truncated: an array of " + std::to_string(length) +
                       " Int32 values, but only " + std::to_string(Left()) + " bytes are left");
  }
  std::vector<int32_t> values(static_cast<size_t>(length));
  for (auto& v : values) v = I32("an array value");
  Define(id, RootKind::Int32Array, arrays_.size(), at);
  arrays_.push_back(std::move(values));
  return id;
}

void Parser::ReadLibrary(size_t at) {
  const int32_t id = I32("a BinaryLibrary");
  std::string name = Lps("a library name");
  // Libraries have a map of their own, so a library id may equal an object id without a clash.
  if (!libraries_.try_emplace(id, std::move(name)).second) {
    Fail(at, "library id " + std::to_string(id) + " is defined twice");
  }
}

// The record is laid out in columns: all names, then all type bytes, then the type details, the
// library id and last the values. Each column needs its own loop, and their order must match the
// one in Write.
void Parser::ReadClass(size_t at) {
  Class cls;
  cls.offset = at;
  const int32_t id = I32("a ClassWithMembersAndTypes");
  cls.record.className = Lps("a class name");
  const size_t countAt = pos_;
  const int32_t count = I32("a member count");
  if (count < 0) Fail(countAt, "member count " + std::to_string(count) + " is negative");
  // Each member takes at least a one-byte name length and a type byte.
  if (static_cast<size_t>(count) > Left() / 2) {
    Fail(countAt, "truncated: " + std::to_string(count) + " members, but only " +
                      std::to_string(Left()) + " bytes are left");
  }
  if (count > kMaxMembers) {
    Fail(countAt, "class '" + cls.record.className + "' declares " + std::to_string(count) +
                      " members, more than the " + std::to_string(kMaxMembers) +
                      " a save file may have");
  }
  const auto n = static_cast<size_t>(count);
  cls.record.members.resize(n);
  // Holds views into the member names. They stay good because the vector already has its final
  // size and each name is set before it is inserted; growing the list inside the loop would break
  // this.
  std::unordered_set<std::string_view> seen;
  for (auto& m : cls.record.members) {
    const size_t nameAt = pos_;
    m.name = Lps("a member name");
    if (!seen.insert(m.name).second) {
      Fail(nameAt, "member '" + m.name + "' appears twice in class '" + cls.record.className + "'");
    }
  }
  std::vector<uint8_t> binaryTypes(n);
  for (size_t i = 0; i < n; ++i) {
    binaryTypes[i] = U8("the member types");
    if (!BinaryTypeName(binaryTypes[i])) {
      Fail(pos_ - 1, "member '" + cls.record.members[i].name + "' has unknown binary type " +
                         Hex(binaryTypes[i]));
    }
  }
  for (size_t i = 0; i < n; ++i) {
    Member& m = cls.record.members[i];
    const uint8_t bt = binaryTypes[i];
    // Only these two kinds carry a detail byte. A string has none, so reading one for it would
    // shift everything that follows.
    if (bt == kPrimitive || bt == kPrimitiveArray) {
      const uint8_t pt = U8("the member type details");
      const bool isInt32 = pt == kInt32;
      if (!isInt32) {
        const char* name = PrimitiveName(pt);
        Fail(pos_ - 1, "member '" + m.name + "' is of type " +
                           (name ? std::string(name) : "primitive " + Hex(pt)) +
                           (bt == kPrimitiveArray ? "[]" : "") +
                           "; a save record holds only Int32, String and Int32[] members");
      }
      m.kind = bt == kPrimitive ? MemberKind::Int32 : MemberKind::Int32Array;
    } else if (bt == kString) {
      m.kind = MemberKind::String;
    } else {
      Fail(pos_, "member '" + m.name + "' is of binary type " + BinaryTypeName(bt) +
                     "; a save record holds only Int32, String and Int32[] members");
    }
  }
  cls.libraryId = I32("a class record's library id");
  // The class is registered ahead of its values, though it is appended to classes_ after them. The
  // index still fits, because reading member values can add strings and arrays but no class.
  Define(id, RootKind::Class, classes_.size(), at);
  for (size_t i = 0; i < n; ++i) ReadMemberValue(cls, i, binaryTypes[i]);
  classes_.push_back(std::move(cls));
}

// An Int32 value stands bare, with no record byte in front. Any other member holds a record: null,
// a reference, or the string or array itself. An object held inline is also noted as a reference,
// so Resolve fills both forms in the same way.
void Parser::ReadMemberValue(Class& cls, size_t member, uint8_t binaryType) {
  Member& m = cls.record.members[member];
  if (binaryType == kPrimitive) {
    m.int32 = I32("an Int32 member value");
    return;
  }
  const size_t at = pos_;
  const uint8_t type = U8("a member value");
  int32_t id = 0;
  if (type == kObjectNull) {
    return;  // the member stays null
  } else if (type == kMemberReference) {
    id = I32("a MemberReference");
  } else if (type == kObjectString && m.kind == MemberKind::String) {
    id = ReadString(at);
  } else if (type == kArraySinglePrimitive && m.kind == MemberKind::Int32Array) {
    id = ReadArray(at);
  } else {
    Fail(at, "member '" + m.name + "' (" + KindName(m.kind) + ") holds a " + RecordLabel(type) +
                 " record");
  }
  // Mistyped references are not caught here, because the target may not have been read yet.
  cls.refs.push_back(PendingRef{member, id, at});
}

void Parser::Resolve(ReadResult& result) {
  auto root = objects_.find(rootId_);
  if (root == objects_.end()) {
    Fail(1, "the header's root id " + std::to_string(rootId_) + " names no object in the file");
  }
  // Every class is checked, so a broken second object is not passed over
  // silently; only the root's values are copied out.
  size_t resolvedBytes = 0;
  for (size_t c = 0; c < classes_.size(); ++c) {
    Class& cls = classes_[c];
    auto lib = libraries_.find(cls.libraryId);
    if (lib == libraries_.end()) {
      Fail(cls.offset, "class '" + cls.record.className + "' names library " +
                           std::to_string(cls.libraryId) + ", which the file does not define");
    }
    // The index alone is not enough: it counts within one table, so string 0 and class 0 would
    // look the same without the test on the kind.
    const bool isRoot = root->second.kind == RootKind::Class && root->second.index == c;
    for (const PendingRef& ref : cls.refs) {
      Member& m = cls.record.members[ref.member];
      auto target = objects_.find(ref.id);
      if (target == objects_.end()) {
        Fail(ref.offset, "member '" + m.name + "' refers to object " + std::to_string(ref.id) +
                             ", which the file does not hold");
      }
      const bool fits =
          (m.kind == MemberKind::String && target->second.kind == RootKind::String) ||
          (m.kind == MemberKind::Int32Array && target->second.kind == RootKind::Int32Array);
      if (!fits) {
        Fail(ref.offset, "member '" + m.name + "' (" + KindName(m.kind) + ") refers to object " +
                             std::to_string(ref.id) + ", which is " +
                             ObjectName(target->second.kind));
      }
      if (!isRoot) continue;
      if (m.kind == MemberKind::String) {
        const std::string& s = strings_[target->second.index];
        // The sum is taken before the copy, so the limit is checked without first building the
        // value that passes it. With a string of 1 MiB, 64 references reach the limit exactly and
        // are accepted; the 65th is refused uncopied.
        resolvedBytes += s.size();
        if (resolvedBytes <= kMaxResolvedBytes) m.string = s;
      } else {
        const std::vector<int32_t>& a = arrays_[target->second.index];
        resolvedBytes += a.size() * sizeof(int32_t);
        if (resolvedBytes <= kMaxResolvedBytes) m.array = a;
      }
      if (resolvedBytes > kMaxResolvedBytes) {
        Fail(ref.offset, "the references of class '" + cls.record.className +
                             "' expand to more than " + std::to_string(kMaxResolvedBytes >> 20) +
                             " MiB");
      }
    }
    if (isRoot) cls.record.libraryName = lib->second;
  }
  // A root that is a string or an array is also a successful read, but the record then stays
  // empty. Callers have to look at rootKind as well as ok.
  result.rootId = rootId_;
  result.rootKind = root->second.kind;
  if (result.rootKind == RootKind::Class) {
    result.record = std::move(classes_[root->second.index].record);
  }
}

ReadResult Parser::Run() {
  ReadResult result;
  if (in_.empty()) Fail(0, "the file is empty");
  const uint8_t first = U8("the header");
  if (first != kHeader) {
    Fail(0, "not a BinaryFormatter stream: the first record is " + RecordLabel(first) +
                ", not a SerializedStreamHeader");
  }
  rootId_ = I32("the header");
  I32("the header");  // header id: BinaryFormatter writes -1 and ignores it on reading
  const size_t versionAt = pos_;
  // Both numbers are read before the test so that the message can show them; only the major one
  // decides, and any minor one is accepted.
  const int32_t major = I32("the header");
  const int32_t minor = I32("the header");
  if (major != 1) {
    Fail(versionAt, "unsupported format version " + std::to_string(major) + "." +
                        std::to_string(minor) + " (only 1.x is read)");
  }
  for (;;) {
    const size_t at = pos_;
    // Tested apart from U8 so that a stream ending between two records is reported as lacking
    // MessageEnd, not as cut inside a record.
    if (Left() == 0) Fail(at, "truncated: the file ends before MessageEnd");
    const uint8_t type = U8("a record");
    switch (type) {
      case kMessageEnd:
        // Anything after MessageEnd is not part of the stream.
        Resolve(result);
        result.ok = true;
        return result;
      case kLibrary: ReadLibrary(at); break;
      case kClassWithMembersAndTypes: ReadClass(at); break;
      case kObjectString: ReadString(at); break;
      case kArraySinglePrimitive: ReadArray(at); break;
      // No break is needed here or below, as Fail does not return.
      case kHeader: Fail(at, "a second SerializedStreamHeader");
      case kMemberReference:
      case kObjectNull:
        Fail(at, "a " + RecordLabel(type) + " record outside any class record");
      default:
        if (RecordName(type)) {
          Fail(at, "record type " + RecordLabel(type) + " is not used by a save file");
        }
        Fail(at, "unknown record type " + Hex(type));
    }
  }
}

}  // namespace

// The three makers keep kind in step with the one value field that goes with it; Write picks the
// field by kind and ignores the others.
Member Member::Int(std::string name, int32_t value) {
  Member m;
  m.name = std::move(name);
  m.kind = MemberKind::Int32;
  m.int32 = value;
  return m;
}

Member Member::Str(std::string name, std::optional<std::string> value) {
  Member m;
  m.name = std::move(name);
  m.kind = MemberKind::String;
  m.string = std::move(value);
  return m;
}

Member Member::Array(std::string name, std::optional<std::vector<int32_t>> value) {
  Member m;
  m.name = std::move(name);
  m.kind = MemberKind::Int32Array;
  m.array = std::move(value);
  return m;
}

bool IsValidUtf8(std::string_view s) { return FindInvalidUtf8(s) == std::string_view::npos; }

std::string RepairUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (;;) {
    const size_t bad = FindInvalidUtf8(s);
    if (bad == std::string_view::npos) break;
    out.append(s.substr(0, bad));
    out.append("\xEF\xBF\xBD");
    // Only the one bad byte is dropped and the scan starts again behind it, so a broken sequence
    // can give several marks. In 61 E2 82 62 the E2 fails for want of a third byte, then 82 fails
    // on its own: the result is "a", two U+FFFD and "b".
    s.remove_prefix(bad + 1);
  }
  out.append(s);
  return out;
}

// The pointer leads into members and is good only until that vector is changed.
const Member* ClassRecord::Find(std::string_view name) const {
  for (const Member& m : members) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

std::string Write(const ClassRecord& record) {
  Out out;
  // Merely a guess for the reservation; if it falls short, the buffer grows and the output is the
  // same.
  size_t estimate = 64 + record.className.size() + record.libraryName.size();
  for (const Member& m : record.members) {
    estimate += 16 + m.name.size() + (m.string ? m.string->size() : 0) +
                (m.array ? m.array->size() * 4 : 0);
  }
  out.Reserve(estimate);

  out.U8(kHeader);
  out.I32(kRootId);
  out.I32(-1);
  out.I32(1);
  out.I32(0);

  out.U8(kLibrary);
  out.I32(kLibraryId);
  out.Lps(record.libraryName);

  out.U8(kClassWithMembersAndTypes);
  out.I32(kRootId);
  out.Lps(record.className);
  out.I32(CheckedCount(record.members.size(), "member list"));
  for (const Member& m : record.members) out.Lps(m.name);
  for (const Member& m : record.members) {
    out.U8(m.kind == MemberKind::Int32 ? kPrimitive
           : m.kind == MemberKind::String ? kString
                                          : kPrimitiveArray);
  }
  // Matches the detail loop in ReadClass: integers and arrays both name Int32 as their element
  // type, strings add nothing.
  for (const Member& m : record.members) {
    if (m.kind != MemberKind::String) out.U8(kInt32);
  }
  out.I32(kLibraryId);

  // Ids come from one counter as BinaryFormatter hands them out: every
  // object met takes the next value, and so does every reference to an
  // object already written, unless it is the very object met just before.
  int32_t nextId = kLibraryId + 1;
  int32_t previousId = kRootId;
  // The keys are views into the record's own strings, which stay put during the call. Equal
  // strings are written once and referred to afterwards.
  std::unordered_map<std::string_view, int32_t> written;
  std::vector<std::pair<int32_t, const std::vector<int32_t>*>> queued;
  for (const Member& m : record.members) {
    switch (m.kind) {
      case MemberKind::Int32:
        out.I32(m.int32);
        break;
      case MemberKind::String: {
        if (!m.string) {
          out.U8(kObjectNull);
          break;
        }
        auto [it, isNew] = written.try_emplace(*m.string, nextId);
        if (isNew) {
          ++nextId;
          out.U8(kObjectString);
          out.I32(it->second);
          out.Lps(*m.string);
        } else {
          // For "a", "b", "a", "c": "a" gets 3 and "b" gets 4, the second "a" refers to 3 and uses
          // up 5, so "c" gets 6. For "a", "a", "b" the repeat directly follows its object and uses
          // up nothing, so "b" gets 4.
          if (it->second != previousId) ++nextId;
          out.U8(kMemberReference);
          out.I32(it->second);
        }
        previousId = it->second;
        break;
      }
      case MemberKind::Int32Array:
        if (!m.array) {
          out.U8(kObjectNull);
          break;
        }
        // Called for its check alone; the plain cast of the same size in the queue loop below
        // depends on it.
        CheckedCount(m.array->size(), "array");
        out.U8(kMemberReference);
        out.I32(nextId);
        // The array's id is fixed now and its contents follow after the class. Equal arrays are
        // not merged as strings are: each gets its own id. A null member of either kind takes no
        // id and leaves previousId alone.
        queued.emplace_back(nextId, &*m.array);
        previousId = nextId++;
        break;
    }
  }
  // Runs in member order, so the array records appear with rising ids.
  for (const auto& [id, values] : queued) {
    out.U8(kArraySinglePrimitive);
    out.I32(id);
    out.I32(static_cast<int32_t>(values->size()));
    out.U8(kInt32);
    for (int32_t v : *values) out.I32(v);
  }
  out.U8(kMessageEnd);
  return out.Take();
}

ReadResult Read(std::string_view bytes) {
  try {
    return Parser(bytes).Run();
  } catch (const Failure& failure) {
    // A fresh result is returned on failure, so nothing half read reaches the caller and ok stays
    // false.
    ReadResult result;
    result.error = failure.message;
    return result;
  } catch (const std::bad_alloc&) {
    ReadResult result;
    result.error = "out of memory while reading the file";
    return result;
  }
}

}  // namespace lr::nrbf
