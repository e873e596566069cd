// A loosely typed value as read from property lists and dictionaries.
//
// Numbers, strings and booleans convert into each other the usual way:
// "12" asInt is 12, 3.7 asInt is 3, "true"/"yes"/non-zero asBool is true,
// a number asString prints it (floats in shortest %g-like form). A vector
// or map converts to 0 / false / "" as a scalar.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumen {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BYTE, INTEGER, UNSIGNED, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(unsigned int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // The contained string itself (stable while the value is not changed);
    // on a value of another type an empty string.
    const std::string& asStringRef() const;
    // The contained vector / map; on a value of another type the const forms
    // return an empty one and the non-const forms turn the value into one.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }
    // Same type and same content (maps compare by key, vectors in order).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    void clear();
    void copyFrom(const Value& other);
    void moveFrom(Value&& other);

    Type _type = Type::NONE;
    union {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
    } _field;
};

// Parses an XML or binary property list (libplist). Dictionaries become
// MAP, arrays VECTOR, integers INTEGER (UNSIGNED when above INT_MAX), reals
// DOUBLE, booleans BOOLEAN, strings STRING, dates DOUBLE seconds, data the raw
// bytes as a STRING. Malformed or empty data returns false (logged), `out` NONE.
bool readPropertyList(const std::vector<uint8_t>& data, Value& out);

} // namespace lumen
