/*
 * Checks how toll modules are read into fish type tables, in two halves. The first loads the toll
 * 1 module of the source tree and compares its records with known values and naming patterns. The
 * second works on kTable, a small module text in memory: table_with swaps one piece of it for
 * another, load_toll9 loads the outcome, and the test compares the error's position and message
 * with the expected ones. The last tests look at the state of the loader after a refusal and at
 * the full list of problems.
 */
#include <reef/fish/fish_type_table.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/error_cases.hpp"

namespace reef {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// The statics are built on the first call and shared by the tests that follow, so the module is
// read once. The loader is declared first because the table's initialiser uses it.
const FishTypeTable& shipped_toll1() {
  static ModuleLoader loader(REEF_SOURCE_DIR);
  static const Result<FishTypeTable> table = FishTypeTable::load(loader, 1);
  if (!table) ADD_FAILURE() << table.error().to_string();
  return *table;
}

TEST(FishTypeTable, ModulePathCarriesTheTollNumber) {
  EXPECT_EQ(fish_table_module_path(1), "res/GameReefHuntRes/config/toll/toll1_fish");
  // A toll of two digits shows that the number is written as it is, without padding.
  EXPECT_EQ(fish_table_module_path(12), "res/GameReefHuntRes/config/toll/toll12_fish");
}

TEST(FishTypeTable, ShippedKindsZeroToFourHoldTheirValues) {
  struct Case {
    std::int32_t kind, gold;
    std::string_view anim;
    std::int32_t min_free, max_free;
    std::string_view stand, die, point_info;
    std::vector<HitCircle> circles;
  };
  // Kind 4 is the one with two circles: its text "1,28,22|0,-13,20" splits at the bar into two
  // groups of x, y and radius, and shows that a centre may be negative while the first four rows
  // hold one circle.
  const Case cases[] = {
      {0, 2, "fish_normal_0", 20, 40, "yu_01_1", "yu_01_2", "0,0,16", {{0, 0, 16}}},
      {1, 2, "fish_normal_1", 20, 40, "yu_02_1", "yu_02_2", "0,0,16", {{0, 0, 16}}},
      {2, 3, "fish_normal_2", 20, 40, "yu_03_1", "yu_03_2", "0,0,18", {{0, 0, 18}}},
      {3, 6, "fish_normal_3", 20, 40, "yu_04_1", "yu_04_2", "0,20,22", {{0, 20, 22}}},
      {4, 6, "fish_normal_4", 5, 10, "yu_05_1", "yu_05_2", "1,28,22|0,-13,20", {{1, 28, 22}, {0, -13, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const FishType* fish = shipped_toll1().find(c.kind);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->kind(), c.kind);
    EXPECT_EQ(fish->if_big_fish(), 0);
    EXPECT_EQ(fish->point_info(), c.point_info);
    EXPECT_THAT(fish->hit_circles(), ElementsAreArray(c.circles));
    EXPECT_EQ(fish->life_gold_value(), c.gold);
    EXPECT_EQ(fish->plist_name(), "fish124.plist");
    EXPECT_EQ(fish->anim_name(), c.anim);
    // FRAME_PREFIX is written as the integer kind number, whose decimal text names the frames.
    EXPECT_EQ(fish->frame_prefix(), FishValue(c.kind));
    // The same field seen both ways: frame_prefix keeps the integer as written, frame_prefix_text
    // turns it into decimal text.
    EXPECT_EQ(fish->frame_prefix_text(), std::to_string(c.kind));
    EXPECT_EQ(fish->rotation(), 0);
    EXPECT_EQ(fish->scale(), 1);
    EXPECT_EQ(fish->bit32(), 0);
    EXPECT_EQ(fish->min_free(), c.min_free);
    EXPECT_EQ(fish->max_free(), c.max_free);
    EXPECT_EQ(fish->sound_type(), -1);
    EXPECT_EQ(fish->spine_json(), "yu.json");
    EXPECT_EQ(fish->spine_atlas(), "yu.atlas");
    EXPECT_EQ(fish->spine_action_stand(), c.stand);
    EXPECT_EQ(fish->spine_action_die(), c.die);
    // These five records hold all sixteen fields, the optional ones included.
    for (const FishField f : kFishFields) EXPECT_TRUE(fish->has(f)) << fish_field_name(f);
  }
}

TEST(FishTypeTable, ShippedEntry56IsTheBossEffectWithoutTheSixOptionalFields) {
  const FishType* boss = shipped_toll1().find(56);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->kind(), 56);
  EXPECT_EQ(boss->if_big_fish(), 1);
  EXPECT_TRUE(boss->is_big_fish());
  EXPECT_EQ(boss->point_info(), "0,0,0");
  // A radius of 0 is accepted by the parser, so this record has one circle of no size and not an
  // empty list.
  EXPECT_THAT(boss->hit_circles(), ElementsAre(HitCircle{0, 0, 0}));
  EXPECT_EQ(boss->life_gold_value(), 0);
  EXPECT_EQ(boss->plist_name(), "boss_effect_frames.plist");
  EXPECT_EQ(boss->anim_name(), "boss_effect_anim");
  // Here the prefix is written as text, the other form that the field's rule lets through.
  EXPECT_EQ(boss->frame_prefix(), FishValue(std::string("boss_effects_1")));
  EXPECT_EQ(boss->frame_prefix_text(), "boss_effects_1");
  EXPECT_EQ(boss->bit32(), 0);
  EXPECT_EQ(boss->min_free(), 0);
  EXPECT_EQ(boss->max_free(), 0);
  EXPECT_EQ(boss->sound_type(), -1);
  // Absent, not 0, 1 or an empty text.
  EXPECT_EQ(boss->rotation(), std::nullopt);
  EXPECT_EQ(boss->scale(), std::nullopt);
  EXPECT_EQ(boss->spine_json(), std::nullopt);
  EXPECT_EQ(boss->spine_atlas(), std::nullopt);
  EXPECT_EQ(boss->spine_action_stand(), std::nullopt);
  EXPECT_EQ(boss->spine_action_die(), std::nullopt);
  // Equality in both directions: a required field must be present and an optional one must be
  // absent, so the record holds exactly the required ten.
  for (const FishField f : kFishFields) EXPECT_EQ(boss->has(f), fish_field_required(f)) << fish_field_name(f);
}

TEST(FishTypeTable, FindsOnlyKindsThatAKeyNames) {
  const FishTypeTable& table = shipped_toll1();
  // The numbers cover a value below the range, gaps next to existing kinds on both sides of 56,
  // and 4294967296, which is 2 to the power of 32 and would turn into kind 0 if find narrowed it.
  for (const std::int64_t missing : {-1LL, 26LL, 55LL, 57LL, 4294967296LL}) {
    EXPECT_EQ(table.find(missing), nullptr) << missing;
  }
  ASSERT_GE(table.size(), 7u);
  EXPECT_EQ(table.kinds().front().kind(), 0);
  EXPECT_EQ(table.kinds().back().kind(), 56);
  // Strictly ascending, which shows both the sorting that find depends on and that no kind occurs
  // twice.
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table.kinds()[i - 1].kind(), table.kinds()[i].kind());
}

TEST(FishTypeTable, ShippedKindsBetweenFourAndTheBossFollowTheNamingOfKindsZeroToFour) {
  for (const FishType& fish : shipped_toll1().kinds()) {
    // Kind 56 follows other naming and has a test of its own above.
    if (fish.kind() == 56) continue;
    SCOPED_TRACE(fish.kind());
    const std::string n = std::to_string(fish.kind());
    // Action names count from 1 and are padded to two digits: kind 8 gives yu_09, kind 9 gives
    // yu_10. The limit is 9 and not 10 because the number written is the kind plus one.
    const std::string action = (fish.kind() < 9 ? "yu_0" : "yu_") + std::to_string(fish.kind() + 1);
    EXPECT_EQ(fish.anim_name(), "fish_normal_" + n);
    EXPECT_EQ(fish.frame_prefix(), FishValue(fish.kind()));
    // The action fields are optional, so the name is compared only where the record has one.
    if (fish.spine_action_stand()) {
      EXPECT_EQ(*fish.spine_action_stand(), action + "_1");
    }
    if (fish.spine_action_die()) {
      EXPECT_EQ(*fish.spine_action_die(), action + "_2");
    }
    // The four skeletal fields come together or not at all.
    EXPECT_EQ(fish.has(FishField::spine_json), fish.has(FishField::spine_action_die));
    EXPECT_EQ(fish.has(FishField::spine_atlas), fish.has(FishField::spine_action_stand));
    // Links the two pairs compared above, so that the three checks together make all four fields
    // agree.
    EXPECT_EQ(fish.has(FishField::spine_json), fish.has(FishField::spine_atlas));
    EXPECT_EQ(fish.bit32(), 0);
    EXPECT_EQ(fish.sound_type(), -1);
    EXPECT_GE(fish.life_gold_value(), 2);
    for (const HitCircle& c : fish.hit_circles()) EXPECT_GT(c.radius, 0);
  }
}

TEST(FishTypeTable, ShippedModuleWritesEveryRecordsFieldsInTheirOrder) {
  ModuleLoader loader(REEF_SOURCE_DIR);
  // Goes to the loader directly, because a FishType keeps no positions and the order of the fields
  // can be read only from the ConfigTable.
  const Result<ModuleResult> module = loader.load(fish_table_module_path(1));
  ASSERT_TRUE(module) << module.error().to_string();
  ASSERT_TRUE(module->returned());
  const ConfigTable table = *module->returned();
  EXPECT_EQ(table.size(), 0u);  // every record under a text key
  for (const std::string_view key : table.keys()) {
    SCOPED_TRACE(key);
    const ConfigTable record = *table.find(key)->as_table();
    // Starts at the line of the opening brace, so even the first field has to stand on a line
    // below it.
    std::uint32_t last_line = record.pos().line;
    for (const FishField f : kFishFields) {
      const auto v = record.find(fish_field_name(f));
      // An absent optional field is passed over and last_line stays, so the next field is compared
      // with the last one that was found.
      if (!v) continue;
      EXPECT_GT(v->pos().line, last_line) << fish_field_name(f);  // one field per line, in order
      last_line = v->pos().line;
    }
  }
}

// A small toll table: kind 3 with all sixteen fields, then entry 56 with the ten, each field on a line of its own
// indented by four blanks, so that a value of field NAME starts at column 8 + NAME's length.
constexpr std::string_view kTollPath = "res/GameReefHuntRes/config/toll/toll9_fish";
constexpr std::string_view kTable =
    "local toll9_fish = {\n"
    "  [\"3\"] = {\n"
    "    IF_BIG_FISH = 0,\n"
    "    POINT_INFO = \"0,20,22\",\n"
    "    LIFE_GOLD_VALUE = 6,\n"
    "    PLIST_NAME = \"fish124.plist\",\n"
    "    ANIM_NAME = \"fish_normal_3\",\n"
    "    FRAME_PREFIX = 3,\n"
    "    ROTATION = 0,\n"
    "    SCALE = 1,\n"
    "    BIT32 = 0,\n"
    "    MIN_FREE = 20,\n"
    "    MAX_FREE = 40,\n"
    "    SOUND_TYPE = -1,\n"
    "    SPINE_JSON = \"yu.json\",\n"
    "    SPINE_ATLAS = \"yu.atlas\",\n"
    "    SPINE_ACTION_STAND = \"yu_04_1\",\n"
    "    SPINE_ACTION_DIE = \"yu_04_2\",\n"
    "  },\n"
    "  [\"56\"] = {\n"
    "    IF_BIG_FISH = 1,\n"
    "    POINT_INFO = \"0,0,0\",\n"
    "    LIFE_GOLD_VALUE = 0,\n"
    "    PLIST_NAME = \"boss_effect_frames.plist\",\n"
    "    ANIM_NAME = \"boss_effect_anim\",\n"
    "    FRAME_PREFIX = \"boss_effects_1\",\n"
    "    BIT32 = 0,\n"
    "    MIN_FREE = 0,\n"
    "    MAX_FREE = 0,\n"
    "    SOUND_TYPE = -1,\n"
    "  }\n"
    "}\n"
    "return toll9_fish\n";

// Replaces the first occurrence only: 'BIT32 = 0,' stands in both records, and the one of kind 3
// is changed. A piece that is not in the text fails the test at once, since an unchanged fixture
// would load without the fault the test is about.
std::string table_with(std::string_view from, std::string_view to) {
  std::string text(kTable);
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "fixture holds no " << from;
  } else {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The loader ends with this function, so the tests read a table that has to stand on its own
// copies of the texts.
Result<FishTypeTable> load_toll9(std::string text) {
  auto memory = std::make_shared<MemoryReader>();
  memory->add(module_file(kTollPath), std::move(text));
  ModuleLoader loader(memory);
  return FishTypeTable::load(loader, 9);
}

TEST(FishTypeTable, ReadsTheFixtureWhole) {
  // Shows that the unchanged fixture loads, so that a refusal in the tests below is due to the
  // piece that was swapped.
  const Result<FishTypeTable> table = load_toll9(std::string(kTable));
  ASSERT_TRUE(table) << table.error().to_string();
  EXPECT_EQ(table->module_path(), kTollPath);
  ASSERT_EQ(table->size(), 2u);
  EXPECT_EQ(table->find(3)->frame_prefix_text(), "3");
  EXPECT_FALSE(table->find(56)->has(FishField::scale));
}

TEST(FishTypeTable, RefusesMalformedRecordsNamingModuleKeyFieldAndPosition) {
  // One swap in the fixture: 'from' becomes 'to', and the load must fail at 'at' with a message
  // that contains 'says'.
  struct Case {
    std::string_view from, to;
    SourcePos at;
    std::string_view says;
  };
  // Most rows point at the faulty value. For a missing field or a bad key the position is the
  // record's opening brace, so it moves with the length of the key: column 11 after ["3"], 12
  // after ["03"] and 20 after ["2147483648"]. Inside POINT_INFO the quote stands at column 18 and
  // the first character at 19, so the minus sign in "0,20,-22", its sixth character, is at 24.
  const Case cases[] = {
      // A missing one of the ten: the position is the record's opening brace.
      {"    MIN_FREE = 20,\n", "", {2, 11}, "[\"3\"].MIN_FREE: expected an integer, saw no such field"},
      {"    POINT_INFO = \"0,20,22\",\n", "", {2, 11}, "[\"3\"].POINT_INFO: expected a text, saw no such field"},
      {"    FRAME_PREFIX = \"boss_effects_1\",\n", "", {20, 12}, "[\"56\"].FRAME_PREFIX: expected an integer or a text"},
      // A value of the wrong kind.
      {"LIFE_GOLD_VALUE = 6,", "LIFE_GOLD_VALUE = \"6\",", {5, 23}, "[\"3\"].LIFE_GOLD_VALUE: expected an integer, saw text"},
      {"POINT_INFO = \"0,20,22\"", "POINT_INFO = 0", {4, 18}, "[\"3\"].POINT_INFO: expected a text, saw integer"},
      {"FRAME_PREFIX = 3,", "FRAME_PREFIX = {3},", {8, 20}, "[\"3\"].FRAME_PREFIX: expected an integer or a text, saw table"},
      {"SCALE = 1,", "SCALE = \"1\",", {10, 13}, "[\"3\"].SCALE: expected an integer, saw text"},
      {"SPINE_ACTION_DIE = \"yu_04_2\"", "SPINE_ACTION_DIE = 2", {18, 24}, "[\"3\"].SPINE_ACTION_DIE: expected a text"},
      // Values outside their field's range.
      {"IF_BIG_FISH = 0,", "IF_BIG_FISH = 2,", {3, 19}, "[\"3\"].IF_BIG_FISH: expected the flag 0 or 1, saw 2"},
      {"MIN_FREE = 20,", "MIN_FREE = -1,", {12, 16}, "[\"3\"].MIN_FREE: expected 0 or more, saw -1"},
      {"MAX_FREE = 40,", "MAX_FREE = 10,", {13, 16}, "[\"3\"].MAX_FREE: expected at least MIN_FREE (20), saw 10"},
      {"\"fish124.plist\"", "\"fish124.png\"", {6, 18}, "[\"3\"].PLIST_NAME: expected a file name ending in \".plist\""},
      {"\"yu.json\"", "\".json\"", {15, 18}, "[\"3\"].SPINE_JSON: expected a file name ending in \".json\""},
      // A malformed POINT_INFO: the column is that of the offending character inside the text.
      {"\"0,20,22\"", "\"\"", {4, 19}, "[\"3\"].POINT_INFO group 1: expected 3 numbers, saw an empty text"},
      {"\"0,20,22\"", "\"0,20,22|\"", {4, 27}, "[\"3\"].POINT_INFO group 2: expected 3 numbers, saw an empty group"},
      {"\"0,20,22\"", "\"0, 20,22\"", {4, 21}, "[\"3\"].POINT_INFO group 1: expected a number, saw a blank"},
      {"\"0,20,22\"", "\"0,+20,22\"", {4, 21}, "[\"3\"].POINT_INFO group 1: expected a number, saw '+'"},
      {"\"0,20,22\"", "\"0,20,22,5\"", {4, 27}, "[\"3\"].POINT_INFO group 1: expected 3 numbers, saw 4"},
      {"\"0,20,22\"", "\"0,20,-22\"", {4, 24}, "[\"3\"].POINT_INFO group 1: expected a radius of 0 or more, saw -22"},
      {"\"0,0,0\"", "\"0,0,0|0,0\"", {22, 28}, "[\"56\"].POINT_INFO group 2: expected 3 numbers, saw 2"},
      // Keys that are not the decimal text of a kind number.
      {"[\"3\"]", "[\"03\"]", {2, 12}, "[\"03\"]: expected a kind number as key (decimal digits, no sign or leading "
                                        "zero), saw a leading zero"},
      {"[\"3\"]", "[\"-3\"]", {2, 12}, "[\"-3\"]: expected a kind number as key"},
      {"[\"3\"]", "[\"+3\"]", {2, 12}, "saw '+'"},
      {"[\"3\"]", "[\"3 \"]", {2, 12}, "saw a blank"},
      {"[\"3\"]", "[\"\"]", {2, 10}, "saw an empty key"},
      {"[\"3\"]", "[\"x\"]", {2, 11}, "saw 'x'"},
      {"[\"3\"]", "[\"2147483648\"]", {2, 20}, "saw a number beyond 2147483647"},
      {"[\"3\"]", "FISH", {2, 10}, "[\"FISH\"]: expected a kind number as key"},
      // Fields that are no field of a record, and records that are not tables.
      {"BIT32 = 0,", "BIT32 = 0, SPEED = 4,", {11, 24}, "[\"3\"]: expected one of the sixteen fish fields, saw the field 'SPEED'"},
      {"SPINE_JSON", "SPINE_JSNO", {15, 18}, "saw the field 'SPINE_JSNO'"},
      {"BIT32 = 0,", "BIT32 = 0, 5,", {11, 16}, "[\"3\"]: expected named fields only, saw a positional integer"},
      {"  [\"56\"] = {", "  [\"7\"] = \"fish\",\n  [\"56\"] = {", {20, 11}, "[\"7\"]: expected a record (a table), saw text"},
      {"local toll9_fish = {\n", "local toll9_fish = {\n  7,\n", {2, 3}, "expected records under kind keys such as [\"0\"], saw a positional integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + std::string(c.to));
    const Result<FishTypeTable> table = load_toll9(table_with(c.from, c.to));
    ASSERT_TRUE(tests::refused(table, c.at, c.says, kTollPath));  // no table is handed out half-read
    // Whatever the fault, the kind is the same, which sets these refusals apart from the syntax
    // and not_found errors in the next test.
    EXPECT_EQ(table.error().kind, ErrorKind::invalid_value);
  }
}

TEST(FishTypeTable, RefusesAModuleThatIsNoTableOfATollAtAll) {
  // Notation errors come from the reader, with their own kind.
  const Result<FishTypeTable> unreadable = load_toll9(table_with("return toll9_fish", "return toll1_fish"));
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error().kind, ErrorKind::syntax);
  EXPECT_EQ(unreadable.error().pos, (SourcePos{33, 8}));

  const Result<FishTypeTable> global = load_toll9("toll9_fish = {[\"3\"] = {}}\n");
  ASSERT_FALSE(global);
  EXPECT_EQ(global.error().module, kTollPath);

  // The record lacks most of its fields, yet the message is about the global: the form of the
  // module is checked before its records are.
  const Result<FishTypeTable> sets_global = load_toll9("toll9_fish = {[\"56\"] = {IF_BIG_FISH = 1}}\n");
  ASSERT_FALSE(sets_global);
  EXPECT_THAT(sets_global.error().message, HasSubstr("expected a table handed back by 'return', saw a module that "
                                                     "sets the global 'toll9_fish'"));

  // An empty module text neither returns a table nor sets a global.
  const Result<FishTypeTable> missing = load_toll9("");
  ASSERT_FALSE(missing);
  auto memory = std::make_shared<MemoryReader>();
  ModuleLoader loader(memory);
  // The reader holds no module here, so the error comes from the loader and names the path that
  // was asked for.
  const Result<FishTypeTable> absent = FishTypeTable::load(loader, 2);
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error().kind, ErrorKind::not_found);
  EXPECT_EQ(absent.error().module, "res/GameReefHuntRes/config/toll/toll2_fish");

  // Toll 0 is refused by its number before the loader looks for a module.
  const Result<FishTypeTable> toll0 = FishTypeTable::load(loader, 0);
  ASSERT_FALSE(toll0);
  EXPECT_THAT(toll0.error().message, HasSubstr("expected a toll number of 1 or more, saw 0"));
}

TEST(FishTypeTable, ARefusedTableLeavesTheLoaderAsItWas) {
  // The two texts are refused at different depths: the first in load's own check of the module's
  // form, the second in fish_type_from, at the first required field that is missing.
  const std::string_view refused[] = {
      "toll9_fish = {[\"56\"] = {IF_BIG_FISH = 1}}\n",  // the global form
      "local toll9_fish = {[\"3\"] = {IF_BIG_FISH = 1}}\nreturn toll9_fish\n",  // a record that misses fields
  };
  for (const std::string_view text : refused) {
    SCOPED_TRACE(text);
    auto memory = std::make_shared<MemoryReader>();
    memory->add(module_file(kTollPath), std::string(text));
    ModuleLoader loader(memory);
    ASSERT_FALSE(FishTypeTable::load(loader, 9));
    EXPECT_FALSE(loader.is_loaded(kTollPath));
    EXPECT_FALSE(loader.global("toll9_fish"));

    // One kept before the call stays kept: the loader is left exactly as it was.
    ASSERT_TRUE(loader.load(kTollPath));
    // The plain load before this succeeds because it knows nothing of fish records, so the module
    // is already kept when the table is refused.
    ASSERT_FALSE(FishTypeTable::load(loader, 9));
    EXPECT_TRUE(loader.is_loaded(kTollPath));
  }
}

TEST(FishTypeTable, ProblemsListsOneErrorPerBadRecordInModuleOrder) {
  std::string text = table_with("IF_BIG_FISH = 1,", "IF_BIG_FISH = 3,");
  // Both replaced pieces are 14 characters long. The swaps add no lines, so the positions known
  // from the fixture still hold.
  text.replace(text.find("MIN_FREE = 20,"), 14, "MIN_FREE = \"a\",");
  text.replace(text.find("MAX_FREE = 40,"), 14, "MAX_FREE = -4,");  // the record's second fault is not listed
  // Reads the text without a loader, since fish_table_problems needs nothing but the returned
  // table.
  const Result<ModuleResult> module = read_module(kTollPath, text);
  ASSERT_TRUE(module) << module.error().to_string();
  const std::vector<Error> problems = fish_table_problems(*module->returned());
  ASSERT_EQ(problems.size(), 2u);
  // The full text of an error is the module path, line, column and message, joined by colons. This
  // fault comes first because its record stands first, although the swap in entry 56 was made
  // before it.
  EXPECT_EQ(problems[0].to_string(), std::string(kTollPath) + ":12:16: [\"3\"].MIN_FREE: expected an integer, saw text");
  // IF_BIG_FISH has eleven letters, so its value starts at column 8 + 11 = 19, on the first field
  // line of entry 56.
  EXPECT_EQ(problems[1].pos, (SourcePos{21, 19}));
  EXPECT_THAT(problems[1].message, HasSubstr("[\"56\"].IF_BIG_FISH"));

  const Result<ModuleResult> good = read_module(kTollPath, kTable);
  ASSERT_TRUE(good);
  // A sound table gives an empty list, which is how a caller tells that there is nothing to
  // report.
  EXPECT_TRUE(fish_table_problems(*good->returned()).empty());
}

}  // namespace
}  // namespace reef
