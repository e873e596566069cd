#include "platform/value.h"

#include <plist/plist.h>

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
    return parseDouble(s) != 0;
}

int clampToInt(double d)
{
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
    return _type == Type::STRING ? *_field.strVal : kEmptyString;
}

const ValueVector& Value::asValueVector() const
{
    return _type == Type::VECTOR ? *_field.vectorVal : kEmptyVector;
}

ValueVector& Value::asValueVector()
{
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
    if (v >= INT_MIN && v <= INT_MAX)
        return Value(static_cast<int>(v));
    if (v > 0 && raw <= UINT_MAX)
        return Value(static_cast<unsigned>(raw));
    return Value(static_cast<double>(v));
}

bool convertNode(plist_t node, Value& out, int depth)
{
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
    case PLIST_STRING:
    case PLIST_KEY: {
        char* s = nullptr;
        if (plist_get_node_type(node) == PLIST_STRING)
            plist_get_string_val(node, &s);
        else
            plist_get_key_val(node, &s);
        out = Value(std::string(s ? s : ""));
        std::free(s);
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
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
            plist_dict_next_item(node, it, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            Value v;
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
    for (uint8_t c : data) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '<' || c == 0xEF; // XML, possibly after a UTF-8 byte-order mark
    }
    return false;
}

} // namespace

bool readPropertyList(const std::vector<uint8_t>& data, Value& out)
{
    out = Value();
    if (data.empty() || data.size() > UINT32_MAX || !looksLikePropertyList(data)) {
        log("property list: not a property list (%zu bytes)", data.size());
        return false;
    }
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &root);
    if (!root) {
        log("property list: malformed data (%zu bytes)", data.size());
        return false;
    }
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
