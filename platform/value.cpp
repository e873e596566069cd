/*
 * Stores one loosely typed value in a tagged union and fills such values from XML or binary
 * property lists. Strings, vectors and maps sit on the heap behind a pointer the value owns, so
 * construction, copying, moving and clearing must keep tag and pointer in step. Reading a list
 * runs in stages: a look at the first bytes, a depth check, libplist's parse, then a recursive
 * conversion of its nodes. The depth check has to come before the parse, since libplist itself
 * recurses.
 */
#include "platform/value.h"

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/log.h"

namespace lumen {

const Value Value::Null;

namespace {

const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Shortest text that reads back as the same number.
template <class T>
std::string shortestNumber(T v)
{
    // T stays float for floats: 0.1f prints "0.1", while widening it to double first would print
    // 0.10000000149011612. The shortest form of either type fits in 64 characters.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

double parseDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

long long parseInteger(const std::string& s)
{
    const char* p = s.c_str();
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    // strtoll stops at the first character it cannot use. At a point or an exponent the text is
    // read again as a real number, so "1e3" gives 1000 rather than 1 and "3.7" gives 3. Other
    // trailing text is ignored: "12px" gives 12.
    if (end && (*end == '.' || *end == 'e' || *end == 'E'))
        return static_cast<long long>(std::strtod(p, nullptr));
    return v;
}

bool parseBool(const std::string& s)
{
    if (s.empty() || s == "0" || strcasecmp(s.c_str(), "false") == 0 || strcasecmp(s.c_str(), "no") == 0)
        return false;
    if (strcasecmp(s.c_str(), "true") == 0 || strcasecmp(s.c_str(), "yes") == 0)
        return true;
    // Text that is none of the words above counts as a number: "2" is true, "0.0" is false, and
    // "on" is false because it parses as 0.
    return parseDouble(s) != 0;
}

int clampToInt(double d)
{
    // NaN is unequal to itself and becomes 0. The range tests must precede the cast, which is
    // undefined for a double outside int: 1e12 gives INT_MAX, -3.7 is cut to -3.
    if (!(d == d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

} // namespace

Value::Value() { _field.doubleVal = 0; }
Value::Value(unsigned char v) : _type(Type::BYTE) { _field.byteVal = v; }
Value::Value(int v) : _type(Type::INTEGER) { _field.intVal = v; }
Value::Value(unsigned int v) : _type(Type::UNSIGNED) { _field.unsignedVal = v; }
Value::Value(float v) : _type(Type::FLOAT) { _field.floatVal = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _field.doubleVal = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _field.boolVal = v; }
// Null becomes an empty string, since std::string must not be built from a null pointer.
Value::Value(const char* v) : _type(Type::STRING) { _field.strVal = new std::string(v ? v : ""); }
Value::Value(const std::string& v) : _type(Type::STRING) { _field.strVal = new std::string(v); }
Value::Value(const ValueVector& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(v); }
Value::Value(ValueVector&& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(std::move(v)); }
Value::Value(const ValueMap& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(v); }
Value::Value(ValueMap&& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(std::move(v)); }
Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(std::move(other)); }
Value::~Value() { clear(); }

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        // The copy is complete before the old content is freed, so other may sit inside this
        // value's own vector or map, and a failed allocation leaves this value as it was.
        Value copy(other);
        clear();
        moveFrom(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        clear();
        moveFrom(std::move(other));
    }
    return *this;
}

// Frees the owned object, if the tag names one, and leaves NONE, so a second clear or the
// destructor finds nothing to free.
void Value::clear()
{
    switch (_type) {
    case Type::STRING: delete _field.strVal; break;
    case Type::VECTOR: delete _field.vectorVal; break;
    case Type::MAP: delete _field.mapVal; break;
    default: break;
    }
    _type = Type::NONE;
    _field.doubleVal = 0;
}

// Makes a deep copy, nested values included. It overwrites tag and pointer without freeing them,
// so it must run on a value that owns nothing.
void Value::copyFrom(const Value& other)
{
    _type = other._type;
    switch (_type) {
    case Type::STRING: _field.strVal = new std::string(*other._field.strVal); break;
    case Type::VECTOR: _field.vectorVal = new ValueVector(*other._field.vectorVal); break;
    case Type::MAP: _field.mapVal = new ValueMap(*other._field.mapVal); break;
    default: _field = other._field; break;
    }
}

// Takes over the pointer and sets the source to NONE, so that its destructor does not free the
// same object again. This value must own nothing beforehand, which is why the assignments call
// clear first.
void Value::moveFrom(Value&& other)
{
    _type = other._type;
    _field = other._field;
    other._type = Type::NONE;
    other._field.doubleVal = 0;
}

unsigned char Value::asByte() const
{
    return static_cast<unsigned char>(asInt());
}

int Value::asInt() const
{
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::UNSIGNED: return static_cast<int>(_field.unsignedVal);
    case Type::FLOAT: return clampToInt(_field.floatVal);
    case Type::DOUBLE: return clampToInt(_field.doubleVal);
    case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
    case Type::STRING: return static_cast<int>(parseInteger(*_field.strVal));
    default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const
{
    // Negative reals give 0. Strings are read as unsigned directly, so "3000000000", which is
    // above INT_MAX, survives. A negative INTEGER goes through asInt and wraps: -1 gives
    // 4294967295.
    switch (_type) {
    case Type::UNSIGNED: return _field.unsignedVal;
    case Type::FLOAT: return _field.floatVal <= 0 ? 0u : static_cast<unsigned>(_field.floatVal);
    case Type::DOUBLE: return _field.doubleVal <= 0 ? 0u : static_cast<unsigned>(_field.doubleVal);
    case Type::STRING: return static_cast<unsigned>(std::strtoull(_field.strVal->c_str(), nullptr, 10));
    default: return static_cast<unsigned>(asInt());
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const
{
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::UNSIGNED: return _field.unsignedVal;
    case Type::FLOAT: return _field.floatVal;
    case Type::DOUBLE: return _field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING: return parseDouble(*_field.strVal);
    default: return 0;
    }
}

bool Value::asBool() const
{
    switch (_type) {
    case Type::BYTE: return _field.byteVal != 0;
    case Type::INTEGER: return _field.intVal != 0;
    case Type::UNSIGNED: return _field.unsignedVal != 0;
    case Type::FLOAT: return _field.floatVal != 0;
    case Type::DOUBLE: return _field.doubleVal != 0;
    case Type::BOOLEAN: return _field.boolVal;
    case Type::STRING: return parseBool(*_field.strVal);
    default: return false;
    }
}

std::string Value::asString() const
{
    switch (_type) {
    case Type::BYTE: return std::to_string(_field.byteVal);
    case Type::INTEGER: return std::to_string(_field.intVal);
    case Type::UNSIGNED: return std::to_string(_field.unsignedVal);
    case Type::FLOAT: return shortestNumber(_field.floatVal);
    case Type::DOUBLE: return shortestNumber(_field.doubleVal);
    case Type::BOOLEAN: return _field.boolVal ? "true" : "false";
    case Type::STRING: return *_field.strVal;
    default: return "";
    }
}

const std::string& Value::asStringRef() const
{
    static const std::string kEmptyString;
    // Unlike asString, this does not turn numbers into text: a reference needs a string that
    // outlives the call.
    return _type == Type::STRING ? *_field.strVal : kEmptyString;
}

const ValueVector& Value::asValueVector() const
{
    return _type == Type::VECTOR ? *_field.vectorVal : kEmptyVector;
}

ValueVector& Value::asValueVector()
{
    // Whatever the value held is freed here. A non-const value picks this overload even when the
    // caller means just to read, so reading without changing the type needs a const reference.
    if (_type != Type::VECTOR) {
        clear();
        _type = Type::VECTOR;
        _field.vectorVal = new ValueVector();
    }
    return *_field.vectorVal;
}

const ValueMap& Value::asValueMap() const
{
    return _type == Type::MAP ? *_field.mapVal : kEmptyMap;
}

ValueMap& Value::asValueMap()
{
    if (_type != Type::MAP) {
        clear();
        _type = Type::MAP;
        _field.mapVal = new ValueMap();
    }
    return *_field.mapVal;
}

bool Value::operator==(const Value& other) const
{
    // No conversion takes place: Value(1) and Value(1.0) differ although both read as 1. Vectors
    // and maps compare their elements through this operator again.
    if (_type != other._type)
        return false;
    switch (_type) {
    case Type::NONE: return true;
    case Type::BYTE: return _field.byteVal == other._field.byteVal;
    case Type::INTEGER: return _field.intVal == other._field.intVal;
    case Type::UNSIGNED: return _field.unsignedVal == other._field.unsignedVal;
    case Type::FLOAT: return _field.floatVal == other._field.floatVal;
    case Type::DOUBLE: return _field.doubleVal == other._field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal == other._field.boolVal;
    case Type::STRING: return *_field.strVal == *other._field.strVal;
    case Type::VECTOR: return *_field.vectorVal == *other._field.vectorVal;
    case Type::MAP: return *_field.mapVal == *other._field.mapVal;
    }
    return false;
}

// ---- property lists ---------------------------------------------------------

namespace {

// Seconds between the Unix epoch and the property-list epoch (2001-01-01).
constexpr double kPlistEpochOffset = 978307200.0;
constexpr int kMaxDepth = 512;

Value integerValue(uint64_t raw)
{
    // libplist keeps negative integers as their two's complement.
    auto v = static_cast<int64_t>(raw);
    // INTEGER is tried first, then UNSIGNED, then DOUBLE: a raw value with all bits set is -1 and
    // becomes INTEGER, 3000000000 becomes UNSIGNED, and 5000000000 becomes DOUBLE.
    if (v >= INT_MIN && v <= INT_MAX)
        return Value(static_cast<int>(v));
    if (v > 0 && raw <= UINT_MAX)
        return Value(static_cast<unsigned>(raw));
    return Value(static_cast<double>(v));
}

// Copies a libplist node and everything below it into out; the tree still belongs to the caller.
// False means too deep a level or a node type without a case here, and out is then unchanged.
bool convertNode(plist_t node, Value& out, int depth)
{
    // The root is depth 0, so with 512 nested arrays the innermost is at 511, and a number inside
    // it, at 512, still passes.
    if (depth > kMaxDepth)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = Value(b != 0);
        return true;
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        out = integerValue(u);
        return true;
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        out = integerValue(u);
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = Value(d);
        return true;
    }
    case PLIST_STRING: {
        // The pointer form: libplist's copying getter asserts on an embedded NUL.
        uint64_t length = 0;
        // This pointer belongs to the node and must not be freed, unlike the buffers from the key
        // and data getters.
        const char* s = plist_get_string_ptr(node, &length);
        out = Value(s ? std::string(s, static_cast<std::size_t>(length)) : std::string());
        return true;
    }
    case PLIST_KEY: {
        char* s = nullptr;
        plist_get_key_val(node, &s);
        out = Value(std::string(s ? s : ""));
        std::free(s);
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // libplist counts dates from the property-list epoch, so the offset yields Unix time: 0
        // seconds becomes 978307200.
        out = Value(sec + usec / 1e6 + kPlistEpochOffset);
        return true;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        out = Value(std::string(bytes ? bytes : "", bytes ? length : 0));
        std::free(bytes);
        return true;
    }
    case PLIST_ARRAY: {
        ValueVector items;
        uint32_t n = plist_array_get_size(node);
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            Value item;
            // One bad element rejects the whole array.
            if (!convertNode(plist_array_get_item(node, i), item, depth + 1))
                return false;
            items.push_back(std::move(item));
        }
        out = Value(std::move(items));
        return true;
    }
    case PLIST_DICT: {
        ValueMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool ok = true;
        while (it) {
            char* key = nullptr;
            plist_t item = nullptr;
            // Each step hands over an allocated copy of the key, which the loop has to free; a
            // null item marks the end.
            plist_dict_next_item(node, it, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            Value v;
            // A failure is kept in ok rather than returned at once, so that the key and the
            // iterator are still freed.
            ok = convertNode(item, v, depth + 1);
            if (ok)
                map[key ? key : ""] = std::move(v);
            std::free(key);
            if (!ok)
                break;
        }
        std::free(it);
        if (!ok)
            return false;
        out = Value(std::move(map));
        return true;
    }
    default:
        return false;
    }
}

// libplist 2.2 does not say whether the input parsed; it leaves the root null.
// Its XML reader needs a document that starts like XML.
bool looksLikePropertyList(const std::vector<uint8_t>& data)
{
    static const char kBinaryMagic[] = "bplist00";
    if (data.size() >= 8 && std::memcmp(data.data(), kBinaryMagic, 8) == 0)
        return true;
    // The first byte that is not white space decides; blank data falls through to false.
    for (uint8_t c : data) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '<' || c == 0xEF; // XML, possibly after a UTF-8 byte-order mark
    }
    return false;
}

// ---- nesting depth, checked before libplist sees the data --------------------
// libplist parses and frees by recursion, so a deep enough nest of arrays
// overflows its stack; these walk the data without recursion.

bool startsWith(const uint8_t* p, const uint8_t* end, const char* text)
{
    std::size_t n = std::strlen(text);
    return static_cast<std::size_t>(end - p) >= n && std::memcmp(p, text, n) == 0;
}

// Deepest nest of <array> and <dict> elements (comments and CDATA skipped).
int xmlNestingDepth(const std::vector<uint8_t>& data)
{
    const uint8_t* p = data.data();
    const uint8_t* end = p + data.size();
    int depth = 0, deepest = 0;
    auto skipPast = [&](const char* marker) {
        std::size_t n = std::strlen(marker);
        // Without a closing marker p ends up at end, which also stops the outer loop.
        while (p < end && !startsWith(p, end, marker))
            ++p;
        p = std::min(end, p + n);
    };
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (startsWith(p, end, "<!--")) {
            skipPast("-->");
            continue;
        }
        if (startsWith(p, end, "<![CDATA[")) {
            skipPast("]]>");
            continue;
        }
        const bool closing = p + 1 < end && p[1] == '/';
        const uint8_t* name = p + (closing ? 2 : 1);
        std::size_t nameLength = 0;
        if (startsWith(name, end, "array"))
            nameLength = 5;
        else if (startsWith(name, end, "dict"))
            nameLength = 4;
        const uint8_t* tagEnd = static_cast<const uint8_t*>(std::memchr(p, '>', static_cast<std::size_t>(end - p)));
        if (!tagEnd)
            break;
        // The byte after the name must end it, so a longer name such as "arrays" is not counted.
        const uint8_t after = name + nameLength < end ? name[nameLength] : '>';
        const bool isContainer = nameLength > 0 && (after == '>' || after == '/' || std::isspace(after));
        if (isContainer) {
            // A stray closing tag cannot take the depth below 0. A self-closing element opens no
            // level, so an array holding just an empty self-closed dict gives 1.
            if (closing)
                depth = std::max(0, depth - 1);
            else if (tagEnd[-1] != '/')
                deepest = std::max(deepest, ++depth);
        }
        p = tagEnd + 1;
    }
    return deepest;
}

// The binary format: a trailer at the end gives the offset table; each object
// starts with a marker byte whose high nibble is its type and low nibble its
// count (0xF: an integer object with the count follows).
class BinaryPlistWalker {
public:
    // Keeps a reference, so data must outlive the walker.
    explicit BinaryPlistWalker(const std::vector<uint8_t>& data) : _data(data) {}

    // Deepest nest of arrays, sets and dictionaries; -1 when the structure is
    // broken (references out of range, a cycle).
    int depth(int limit)
    {
        if (_data.size() < 8 + 32)
            return -1;
        // Trailer layout: byte 6 is the width of an offset, byte 7 the width of a reference, then
        // come three 8-byte numbers: object count, root index and position of the offset table.
        const uint8_t* trailer = _data.data() + _data.size() - 32;
        _offsetSize = trailer[6];
        _refSize = trailer[7];
        const uint64_t objects = readBigEndian(trailer + 8, 8);
        const uint64_t top = readBigEndian(trailer + 16, 8);
        _offsetTable = readBigEndian(trailer + 24, 8);
        // The division avoids the overflow that objects * _offsetSize could have. It also holds
        // the object count to at most the data size, which bounds the two vectors allocated below.
        if (_offsetSize < 1 || _offsetSize > 8 || _refSize < 1 || _refSize > 8 || objects == 0 || top >= objects ||
            _offsetTable >= _data.size() || objects > (_data.size() - _offsetTable) / _offsetSize)
            return -1;
        _objects = objects;
        _state.assign(static_cast<std::size_t>(objects), kUnseen);
        _depth.assign(static_cast<std::size_t>(objects), 0);
        return walk(top, limit);
    }

private:
    static constexpr uint8_t kUnseen = 0, kOpen = 1, kDone = 2;
    // One object on the path from the root to the current one. Its references are consumed from
    // refsAt while refsLeft counts down, and deepestChild gathers its children's results.
    struct Frame {
        uint64_t object;
        uint64_t refsAt;  // byte offset of the next reference
        uint64_t refsLeft;
        int deepestChild;
        bool container;
    };

    static uint64_t readBigEndian(const uint8_t* p, int size)
    {
        // The most significant byte comes first: 01 2C gives 1 * 256 + 44 = 300. Callers keep size
        // at 8 or below, which is what v can hold.
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    bool read(uint64_t at, int size, uint64_t& v) const
    {
        // Written as a subtraction because at + size could wrap around.
        if (at > _data.size() || static_cast<uint64_t>(size) > _data.size() - at)
            return false;
        v = readBigEndian(_data.data() + at, size);
        return true;
    }

    // The references an object holds: where they start and how many.
    bool references(uint64_t object, uint64_t& at, uint64_t& count, bool& container) const
    {
        uint64_t offset = 0;
        if (!read(_offsetTable + object * _offsetSize, _offsetSize, offset) || offset >= _data.size())
            return false;
        const uint8_t marker = _data[offset];
        const uint8_t type = marker >> 4;
        count = 0;
        at = offset + 1;
        container = type == 0xA || type == 0xB || type == 0xC || type == 0xD;
        // Type 6 is a UTF-16 string: it holds no references, but its content is checked.
        if (type == 0x6)
            return !utf16HasNul(offset, marker);
        if (!container)
            return true;
        count = marker & 0x0F;
        // A count of 15 or more follows as an integer object, whose low nibble gives its size as a
        // power of two. In hex, AF 10 14 is an array with a one-byte count of 20, and its
        // references start 3 bytes after the marker.
        if (count == 0x0F) {
            uint64_t intMarker = 0;
            if (!read(at, 1, intMarker) || (intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3)
                return false;
            const int size = 1 << (intMarker & 0x0F);
            if (!read(at + 1, size, count))
                return false;
            at += 1 + static_cast<uint64_t>(size);
        }
        if (type == 0xD) {
            // Doubling could otherwise wrap to a small count that passes the test below.
            if (count > UINT64_MAX / 2)
                return false;
            count *= 2;  // keys, then values
        }
        // Ensures that the whole reference list lies inside the data; walk relies on this and does
        // not check its reads.
        return count <= (_data.size() - std::min<uint64_t>(at, _data.size())) / _refSize;
    }

    // libplist asserts on a UTF-16 dictionary key holding a NUL: such a file
    // is refused whole.
    bool utf16HasNul(uint64_t offset, uint8_t marker) const
    {
        // The length is decoded as in references. A broken length also answers true, so the object
        // is refused.
        uint64_t at = offset + 1, count = marker & 0x0F;
        if (count == 0x0F) {
            uint64_t intMarker = 0;
            if (!read(at, 1, intMarker) || (intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3)
                return true;
            const int size = 1 << (intMarker & 0x0F);
            if (!read(at + 1, size, count))
                return true;
            at += 1 + static_cast<uint64_t>(size);
        }
        if (at > _data.size() || count > (_data.size() - at) / 2)
            return true;
        // Bytes are tested in aligned pairs: 01 00 00 41 is two units, neither of them zero.
        for (uint64_t i = 0; i < count; ++i)
            if (_data[at + 2 * i] == 0 && _data[at + 2 * i + 1] == 0)
                return true;
        return false;
    }

    int walk(uint64_t top, int limit)
    {
        std::vector<Frame> stack;
        auto open = [&](uint64_t object) {
            uint64_t at = 0, count = 0;
            bool container = false;
            if (!references(object, at, count, container))
                return false;
            _state[object] = kOpen;
            stack.push_back(Frame{object, at, count, 0, container});
            return true;
        };
        if (!open(top))
            return -1;
        while (!stack.empty()) {
            // The path is already too long and the exact depth no longer matters: a result above
            // limit makes the caller refuse the data.
            if (static_cast<int>(stack.size()) > limit)
                return static_cast<int>(stack.size());
            Frame& frame = stack.back();
            if (frame.refsLeft == 0) {
                // A leaf counts 0 and a container one more than its deepest child: an array
                // holding a dictionary of strings gives 0, 1, 2 from the inside out.
                const int own = frame.deepestChild + (frame.container ? 1 : 0);
                _depth[frame.object] = own;
                _state[frame.object] = kDone;
                stack.pop_back();
                if (!stack.empty())
                    stack.back().deepestChild = std::max(stack.back().deepestChild, own);
                continue;
            }
            uint64_t child = 0;
            read(frame.refsAt, _refSize, child);
            // The frame is advanced before open is called, because open pushes onto stack and may
            // invalidate the frame reference.
            frame.refsAt += _refSize;
            --frame.refsLeft;
            // A child still marked open is on the current path, so the references form a cycle.
            if (child >= _objects || _state[child] == kOpen)
                return -1;
            // Objects can be shared, and a finished one is not walked again. Its stored depth may
            // lift the result above limit although the stack never got that long, so the caller
            // has to compare the result too.
            if (_state[child] == kDone) {
                frame.deepestChild = std::max(frame.deepestChild, _depth[child]);
                continue;
            }
            if (!open(child))
                return -1;
        }
        return _depth[top];
    }

    const std::vector<uint8_t>& _data;
    int _offsetSize = 0;
    int _refSize = 0;
    uint64_t _offsetTable = 0;
    uint64_t _objects = 0;
    // Both vectors are indexed by object number and sized in depth before walk runs.
    std::vector<uint8_t> _state;
    std::vector<int> _depth;
};

bool isBinaryPropertyList(const std::vector<uint8_t>& data)
{
    return data.size() >= 8 && std::memcmp(data.data(), "bplist00", 8) == 0;
}

} // namespace

bool readPropertyList(const std::vector<uint8_t>& data, Value& out)
{
    // Cleared first so that each failing return leaves NONE in out.
    out = Value();
    if (data.empty() || data.size() > UINT32_MAX || !looksLikePropertyList(data)) {
        log("property list: not a property list (%zu bytes)", data.size());
        return false;
    }
    // The XML scan gives no negative depth; broken XML shows up later as a null root.
    const int depth = isBinaryPropertyList(data) ? BinaryPlistWalker(data).depth(kMaxDepth) : xmlNestingDepth(data);
    if (depth < 0) {
        log("property list: malformed data (%zu bytes)", data.size());
        return false;
    }
    if (depth > kMaxDepth) {
        log("property list: nested deeper than %d levels (%zu bytes)", kMaxDepth, data.size());
        return false;
    }
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &root);
    if (!root) {
        log("property list: malformed data (%zu bytes)", data.size());
        return false;
    }
    // Conversion fills a local value that reaches out when complete. It holds its own copies, so
    // the tree can be freed before ok is tested.
    Value result;
    bool ok = convertNode(root, result, 0);
    plist_free(root);
    if (!ok) {
        log("property list: unsupported content");
        return false;
    }
    out = std::move(result);
    return true;
}

} // namespace lumen
