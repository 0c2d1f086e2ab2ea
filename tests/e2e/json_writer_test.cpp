#include <gtest/gtest.h>

#include <limits>

#include "debug/json_writer.h"
#include "json_reader.h"

namespace {

TEST(JsonWriter, NestsObjectsAndArraysWithCommasInTheRightPlaces) {
    JsonWriter json;
    json.beginObject();
    json.field("clock", 12.5);
    json.field("mode", "game");
    json.key("position");
    json.beginArray(true);
    json.value(1.0f);
    json.value(-2.5f);
    json.endArray();
    json.key("list");
    json.beginArray();
    json.beginObject();
    json.field("id", 7);
    json.endObject();
    json.beginObject();
    json.endObject();
    json.endArray();
    json.key("empty");
    json.beginArray(true);
    json.endArray();
    json.key("mounts");
    json.beginArray(true);
    json.beginObject();
    json.field("kind", 1);
    json.field("ammo", 0);
    json.endObject();
    json.beginObject();
    json.endObject();
    json.endArray();
    json.endObject();
    EXPECT_EQ(json.text(),
              "{\n"
              "  \"clock\": 12.5,\n"
              "  \"mode\": \"game\",\n"
              "  \"position\": [1, -2.5],\n"
              "  \"list\": [\n"
              "    {\n"
              "      \"id\": 7\n"
              "    },\n"
              "    {}\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"mounts\": [{\"kind\": 1, \"ammo\": 0}, {}]\n"
              "}\n");
}

TEST(JsonWriter, NumbersAreShortestRoundTripAndNonFiniteBecomesNull) {
    struct Case {
        double number;
        bool asFloat;
        const char* text;
    };
    const Case cases[] = {
        {0.1, true, "0.1"},
        {0.1, false, "0.1"},
        {1.0 / 3.0, true, "0.33333334"},
        {500.0, true, "500"},
        {-0.0, false, "-0"},
        {1e30, true, "1e+30"},
        {std::numeric_limits<double>::infinity(), false, "null"},
        {std::numeric_limits<double>::quiet_NaN(), true, "null"},
    };
    for (const Case& c : cases) {
        JsonWriter json;
        json.beginArray(true);
        if (c.asFloat) {
            json.value(static_cast<float>(c.number));
        } else {
            json.value(c.number);
        }
        json.endArray();
        EXPECT_EQ(json.text(), std::string("[") + c.text + "]\n") << c.number;
    }
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
    JsonWriter json;
    json.beginArray(true);
    json.value(std::string("say \"hi\"\\\n\t\x01 end"));
    json.value(std::int64_t{-9000000000});
    json.value(false);
    json.null();
    json.endArray();
    EXPECT_EQ(json.text(), "[\"say \\\"hi\\\"\\\\\\n\\t\\u0001 end\", -9000000000, false, null]\n");
}

// The tests read the dumps back with their own reader; it must agree.
TEST(JsonWriter, WhatItWritesReadsBackAndBrokenTextIsRefused) {
    JsonWriter json;
    json.beginObject();
    json.field("clock", 12.5);
    json.field("name", "a \"b\"\n");
    json.field("flag", true);
    json.key("none");
    json.null();
    json.key("list");
    json.beginArray(true);
    json.value(-3);
    json.beginObject();
    json.field("x", 0.25f);
    json.endObject();
    json.endArray();
    json.endObject();

    JsonValue read;
    std::string error;
    ASSERT_TRUE(parseJson(json.text(), read, error)) << error;
    EXPECT_EQ(read["clock"].number, 12.5);
    EXPECT_EQ(read["name"].text, "a \"b\"\n");
    EXPECT_TRUE(read["flag"].boolean);
    EXPECT_TRUE(read["none"].isNull());
    ASSERT_EQ(read["list"].size(), 2u);
    EXPECT_EQ(read["list"][0].number, -3);
    EXPECT_EQ(read["list"][1]["x"].number, 0.25);
    EXPECT_THROW(read["missing"], std::out_of_range);

    for (const char* broken : {"{\"a\": 1", "{\"a\" 1}", "[1, 2,]", "[1] 2", "\"open", "tru"}) {
        EXPECT_FALSE(parseJson(broken, read, error)) << broken;
    }
}

}  // namespace
