// Data at the edges of what the reader takes: numbers beyond a double or beyond the field, and
// templates that hold copies of themselves. Each is a data error naming the file and JSON path.
#include <gtest/gtest.h>

#include <fstream>

#include "Recorder.h"
#include "platform/engine/TypeRegistry.h"

namespace br::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Gives the tests an int field that data can set, so each number in a template passes through the
// reader's integer check.
class Counter : public Component {
public:
    int count = 0;
    static void Register(TypeBuilder<Counter>& t) { t.Field("count", &Counter::count); }
};

// A data folder of its own: a build list, scenes and templates written by the test.
class DataLimits : public ::testing::Test {
protected:
    // mkdtemp writes the unique name into the string it is given, so the path is taken from
    // pattern only afterwards. The folder starts with a build list and an empty Main scene, which
    // lets a test write just the file it is about.
    void SetUp() override {
        RegisterTestTypes();
        TypeRegistry::Get().Add<Counter>("LimitCounter");
        std::string pattern = (fs::temp_directory_path() / "bladerail-data-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        Write("scenes.json", R"({"scenes": ["Main"]})");
        Write("scenes/Main.json", R"({"objects": []})");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
    // A new World for each call reads the files as they are now, so a test can rewrite a file and
    // validate again.
    std::vector<DataError> Validate() {
        World w(dir.string());
        return w.data().ValidateAll();
    }
    // The file name must match exactly, while the text may stand anywhere in the printed error,
    // its JSON path included.
    static bool Says(const std::vector<DataError>& errors, const std::string& file, const std::string& what) {
        for (auto& e : errors)
            if (e.file == file && e.ToString().find(what) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
};

// A double ends near 1.8e308, so 1e999 fails while the text is parsed. Both files are reported
// from one validation: the first bad file doesn't hide the second.
TEST_F(DataLimits, ANumberBeyondADoubleIsAnErrorOfItsFile) {
    Write("scenes/Main.json", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})");
    Write("templates/big.json", R"({"name": "B", "scale": [1, -1e999, 1]})");
    std::vector<DataError> errors = Validate();
    EXPECT_TRUE(Says(errors, "scenes/Main.json", "not valid JSON"));
    EXPECT_TRUE(Says(errors, "templates/big.json", "not valid JSON"));
}

// The limits are those of a 32-bit int, and 3.0 passes because its value is whole. 4294967796 is
// 2^32 + 500, which would turn into 500 if its upper bits were cut off; 18446744073709551615 is
// 2^64 - 1 and would turn into -1.
TEST_F(DataLimits, IntegerFieldsTakeOnlyWholeNumbersTheyCanHold) {
    const struct {
        const char* value;
        bool ok;
    } cases[] = {
        {"2147483647", true}, {"-2147483648", true}, {"3.0", true},
        {"3e9", false},       {"4294967796", false}, {"-2147483649", false},
        {"1e300", false},     {"2.5", false},        {"18446744073709551615", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value is spliced in as text, so the parser meets the very spelling in the table,
        // such as 3.0 or 3e9.
        Write("templates/counter.json",
              std::string(R"({"name": "C", "components": [{"type": "LimitCounter", "count": )") + c.value +
                  "}]}");
        std::vector<DataError> errors = Validate();
        EXPECT_EQ(errors.empty(), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(Says(errors, "templates/counter.json", "/components/0/count"));
            EXPECT_TRUE(Says(errors, "templates/counter.json", "expected an integer"));
        }
    }
}

// Covers a template that names itself and a pair that reach each other, ping to pong and back to
// ping. The faulty templates then read as null when asked for.
TEST_F(DataLimits, ATemplateHoldingACopyOfItselfIsAnErrorNotAnEndlessCopy) {
    Write("templates/self.json", R"({"name": "S", "children": [{"template": "self"}]})");
    Write("templates/ping.json", R"({"name": "P", "children": [{"template": "pong"}]})");
    Write("templates/pong.json", R"({"name": "Q", "children": [{"template": "ping"}]})");
    std::vector<DataError> errors = Validate();
    EXPECT_TRUE(Says(errors, "templates/self.json", "holds a copy of itself"));
    EXPECT_TRUE(Says(errors, "templates/ping.json", "/children/0"));
    World w(dir.string());
    EXPECT_EQ(w.Template("self"), nullptr);
    EXPECT_EQ(w.Template("ping"), nullptr);
}

} // namespace
} // namespace br::test
