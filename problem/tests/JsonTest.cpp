// The JSON text: strings escaped as JSON does, the layout of the writer, and
// the worked problems as the command line prints them.
#include "Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

TEST(JsonString, EscapesWhatJsonMust)
{
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"m = 16 г", R"("m = 16 г")"},
        {"«\"a\\b\"»", R"("«\"a\\b\"»")"},
        {"1\n2\r\t\b\f", R"("1\n2\r\t\b\f")"},
        {std::string("\x01\x1F\x7F", 3), R"("\u0001\u001f)"
                                         "\x7F\""},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"/ < & \u2028", "\"/ < & \u2028\""},  // nothing JSON needs
        {"\xFF"
         "a\xC3",
         "\"\uFFFDa\uFFFD\""},  // invalid bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonString(c.text), c.json) << c.text;
    }
}

TEST(JsonWriter, OneItemALineIndentedByItsDepth)
{
    TJsonWriter json;
    json.BeginArray();
    json.BeginObject();
    json.Key("a");
    json.Integer(-3);
    json.Key("b");
    json.BeginArray();
    json.EndArray();
    json.Key("c");
    json.BeginObject();
    json.EndObject();
    json.Key("d");
    json.BeginArray();
    json.Bool(true);
    json.Null();
    json.Number(0.1);
    json.Number(std::numeric_limits<double>::infinity());
    json.EndArray();
    json.EndObject();
    json.String("x");
    json.EndArray();
    EXPECT_EQ(json.Text(), R"([
  {
    "a": -3,
    "b": [],
    "c": {},
    "d": [
      true,
      null,
      0.10000000000000001,
      null
    ]
  },
  "x"
])");
}

// A problem solved, one that could not be read, and one whose solving
// overflowed, every member of each.
TEST(WorkedJson, EveryMemberOfEveryKindOfProblem)
{
    const std::string text = "E = 6,9·10^-21 Дж\nT = ?\n\n"
                             "m = 5 <кг>; n = 1\n\n"
                             "газ: гелий; ΔU = 1,7·10^308 Дж; A = 1,7·10^308; Найти: Q";
    EXPECT_EQ(WorkedJson({{"z.txt", WorkProblems(text)}}, U','), R"json([
  {
    "file": "z.txt",
    "line": 1,
    "find": "T",
    "found": true,
    "value": 333.33333333333337,
    "unit": "К",
    "answer": "T ≈ 333 К",
    "gas": null,
    "given": {
      "E": 6.9000000000000004e-21
    },
    "steps": [
      "1. температура T = (⅔ · E) / k = (⅔ · 6,9E-21) / 1,38E-23 = 333,333333333333 К"
    ],
    "notes": [],
    "errors": []
  },
  {
    "file": "z.txt",
    "line": 4,
    "find": null,
    "found": false,
    "value": null,
    "unit": null,
    "answer": null,
    "gas": null,
    "given": {},
    "steps": [],
    "notes": [],
    "errors": [
      {
        "line": 4,
        "column": 1,
        "message": "не сказано, что найти: допишите «Найти: X» или «X = ?»"
      },
      {
        "line": 4,
        "column": 7,
        "message": "«<кг>» — не единица массы; можно кг, г или т"
      }
    ]
  },
  {
    "file": "z.txt",
    "line": 6,
    "find": "Q",
    "found": false,
    "value": null,
    "unit": "Дж",
    "answer": "Floating point overflow.",
    "gas": "гелий",
    "given": {
      "ΔU": 1.6999999999999999e+308,
      "A": 1.6999999999999999e+308
    },
    "steps": [],
    "notes": [
      "«A = 1,7·10^308»: единица не указана, взято в СИ (Дж)"
    ],
    "errors": []
  }
]
)json");
}
