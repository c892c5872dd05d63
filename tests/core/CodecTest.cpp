#include <gmock/gmock.h>

#include "core/Codec.h"

namespace vm {
namespace {

using namespace std::string_literals;

TEST(CodecTest, ValuesSurviveBothFormats) {
    const List numbers{0, -32, -33, 127, 128, -40000, 1ll << 40, INT64_MIN, 0.1, 2.0};
    const Dict value{{"z", numbers},
                     {"a", List{nullptr, true, "\"é\n\0"s, std::string(70000, 'x'), Dict(), List()}},
                     {"many", List::From(std::vector(70000, 1))}};
    for (const Value& copy :
         {MessagePack::Decode(MessagePack::Encode(value)), Json::Parse(Json::Write(value)),
          Json::Parse(Json::Write(value, Json::Layout::Indented))}) {
        EXPECT_TRUE(copy == value);
        EXPECT_THAT(copy.AsDict().Keys(), testing::ElementsAre("z", "a", "many"));
        EXPECT_FALSE(copy["z"][9].IsInteger());
    }
    for (const DateTime time : {DateTime{1'767'787'200'123}, DateTime{-1}}) {
        EXPECT_EQ(MessagePack::Decode(MessagePack::Encode(time)), Value(time));
    }
    EXPECT_EQ(MessagePack::Encode(Dict{{"a", List{1, -1, false}}}), "\x81\xa1\x61\x93\x01\xff\xc2");
}

TEST(CodecTest, BadInputThrows) {
    for (const std::string& text : {""s, "{"s, "[1,]"s, "1 2"s, "\"\xff\""s, std::string(100000, '[')}) {
        EXPECT_THROW(Json::Parse(text), CodecError) << text.substr(0, 9);
    }
    for (const std::string& bytes : {""s, "\xc1"s, "\x01\x01"s, "\x81\x01\x01"s, "\xdd\xff\xff\xff\xff"s,
                                     "\xdb\xff\xff\xff\xff"s, "\xc4\x01x"s, std::string(100000, '\x91')}) {
        EXPECT_THROW(MessagePack::Decode(bytes), CodecError) << bytes.size();
    }
    EXPECT_THROW(Json::Parse("[1,2]", {.Bytes = 4}), CodecError);
}

}  // namespace
}  // namespace vm
