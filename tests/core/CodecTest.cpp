/*
 * Round-trips values through MessagePack and JSON, then feeds both decoders malformed, deeply
 * nested and oversized input, which must end in CodecError. Calls without limits test the
 * defaults; kTrustedLimits lifts the cap on the number of values.
 */
#include <gmock/gmock.h>

#include "core/Codec.h"

namespace vm {
namespace {

using namespace std::string_literals;

TEST(CodecTest, ValuesSurviveBothFormats) {
    // Values on both sides of MessagePack's size steps: -32 and 127 still fit in one byte, -33 and
    // 128 do not. The 2.0 must come back as a float, not as an integer.
    const List numbers{0, -32, -33, 127, 128, -40000, 1ll << 40, INT64_MIN, 0.1, 2.0};
    // A length of 70000 exceeds 65535, so the string and the list need 32-bit lengths. The keys
    // are out of alphabetical order to show that insertion order survives.
    const Dict value{{"z", numbers},
                     {"a", List{nullptr, true, "\"é\n\0"s, std::string(70000, 'x'), Dict(), List()}},
                     {"many", List::From(std::vector(70000, 1))}};
    for (const Value& copy : {MessagePack::Decode(MessagePack::Encode(value), kTrustedLimits),
                              Json::Parse(Json::Write(value), kTrustedLimits),
                              Json::Parse(Json::Write(value, Json::Layout::Indented), kTrustedLimits)}) {
        EXPECT_TRUE(copy == value);
        EXPECT_THAT(copy.AsDict().Keys(), testing::ElementsAre("z", "a", "many"));
        EXPECT_FALSE(copy["z"][9].IsInteger());
    }
    for (const DateTime time : {DateTime{1'767'787'200'123}, DateTime{-1}}) {
        EXPECT_EQ(MessagePack::Decode(MessagePack::Encode(time)), Value(time));
    }
    // A map of one, the one-byte string "a", an array of three, then 1, -1 and false.
    EXPECT_EQ(MessagePack::Encode(Dict{{"a", List{1, -1, false}}}), "\x81\xa1\x61\x93\x01\xff\xc2");
}

TEST(CodecTest, BadInputThrows) {
    for (const std::string& text : {""s, "{"s, "[1,]"s, "1 2"s, "\"\xff\""s, std::string(100000, '[')}) {
        EXPECT_THROW(Json::Parse(text), CodecError) << text.substr(0, 9);
    }
    // In order: nothing, a byte the format never uses, a second value after the first, a key that
    // is no string, an array and a string that announce 4294967295 items or bytes but hold none,
    // binary data, and 100000 nested arrays.
    for (const std::string& bytes : {""s, "\xc1"s, "\x01\x01"s, "\x81\x01\x01"s, "\xdd\xff\xff\xff\xff"s,
                                     "\xdb\xff\xff\xff\xff"s, "\xc4\x01x"s, std::string(100000, '\x91')}) {
        EXPECT_THROW(MessagePack::Decode(bytes), CodecError) << bytes.size();
    }
    EXPECT_THROW(Json::Parse("[1,2]", {.Bytes = 4}), CodecError);
}

// Unless the caller trusts the data, a decoder builds 2,048 values, the list and its entries, and no more.
TEST(CodecTest, UntrustedDataHoldsAtMost2048Values) {
    for (const auto& [entries, isTaken] : {std::pair{2047, true}, std::pair{2048, false}}) {
        const Value list = List::From(std::vector(entries, 0));
        const std::string packed = MessagePack::Encode(list);
        const std::string text = Json::Write(list);
        if (isTaken) {
            EXPECT_EQ(MessagePack::Decode(packed), list);
            EXPECT_EQ(Json::Parse(text), list);
        } else {
            EXPECT_THROW(MessagePack::Decode(packed), CodecError);
            EXPECT_THROW(Json::Parse(text), CodecError);
            EXPECT_EQ(MessagePack::Decode(packed, kTrustedLimits), list);
        }
    }
    // A dictionary's keys count too: one entry is two values.
    Dict halves;
    // 1024 entries make 2048 keys and values, and the dictionary itself is one more: 2049. Without
    // one entry it is 2047, which fits.
    for (int entry = 0; entry < 1024; ++entry) halves.Set(std::to_string(entry), 0);
    EXPECT_THROW(MessagePack::Decode(MessagePack::Encode(halves)), CodecError);
    halves.Remove("0");
    EXPECT_EQ(MessagePack::Decode(MessagePack::Encode(halves)), Value(halves));
}

}  // namespace
}  // namespace vm
