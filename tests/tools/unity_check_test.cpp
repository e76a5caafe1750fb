// unity_check, the build's guard for files compiled in one unity unit: the private names that
// clash (also those that would silently become overloads), the repeats that are harmless, and a
// file that asks for its own unit without a re-configure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_game_root.h"

namespace {

// One row of the table: two source texts put into one unit in this order, and what the check must
// say about them.
struct UnityCase {
  const char* what;
  const char* first;  // the two files of one unit
  const char* second;
  const char* clash;  // the start of the report, or null when the unit is clean
};

// The texts are only read by the tool and need not compile: they use A and std::vector without
// declaring them. The order within a row matters for macros, since a definition reaches only the
// file that comes after it.
const UnityCase kUnityCases[] = {
    {"anonymous-namespace functions, even as overloads",
     "namespace {\nint Helper(int x) { return x; }\n}\n",
     "namespace {\ndouble Helper(double x) { return x; }\n}\n", "function 'Helper'"},
    {"static variables", "namespace qf {\nstatic int counter;\n}\n",
     "namespace qf {\nstatic int counter = 2;\n}\n", "variable 'counter'"},
    {"types", "namespace {\nstruct Entry { int a; };\n}\n", "namespace {\nclass Entry {};\n}\n",
     "type 'Entry'"},
    {"namespace-scope constants, even equal ones", "constexpr int kMax = 3;\n",
     "constexpr int kMax = 3;\n", "variable 'kMax'"},
    {"aliases that differ", "namespace {\nusing Row = std::vector<int>;\n}\n",
     "namespace {\nusing Row = std::vector<long>;\n}\n", "alias 'Row'"},
    {"a macro left defined that a later file uses", "#define LEAK 1\n",
     "int Use() { return LEAK; }\n", "macro 'LEAK'"},
    {"equal aliases", "namespace fs = std::filesystem;\nnamespace {\nusing Id = int;\n}\n",
     "namespace fs = std::filesystem;\nnamespace {\nusing Id = int;\n}\n", nullptr},
    {"one name in two namespaces", "namespace a {\nstatic int n;\n}\n",
     "namespace b {\nstatic int n;\n}\n", nullptr},
    {"external functions, members, test macros and constructor initialisers",
     "int Shared();\nvoid A::Run() {}\nTEST(Suite, One) { int local = 1; }\n",
     "namespace {\nstruct B { B(); int a_, b_; };\nB::B() : a_{1}, b_(2) {}\n}\n"
     "int Shared() { return 1; }\nTEST(Suite, Two) { int local = 2; }\n",
     nullptr},
    {"a macro undefined at the end of its file",
     "#define STEP(x) x\nint g = STEP(1);\n#undef STEP\n", "int STEP = 2;\n", nullptr},
    {"names inside comments and strings",
     "/* static int hidden; */\nconst char* s = \"static int x;\";\n",
     "// static int hidden;\nstatic int x;\n", nullptr},
    {"a file that asks for its own unit", "int a;\n", "// no-unity: it must stand alone\nint b;\n",
     "asks for its own unit"},
};

class UnityCheckTest : public ::testing::TestWithParam<UnityCase> {
 protected:
  void SetUp() override {
    const char* build = std::getenv("QUILLFEN_BUILD_DIR");
    tool_ = std::filesystem::path(build ? build : ".") / "unity" / "qf_unity_check";
    // A skip in SetUp also keeps the test body from running, so Check is not called without a
    // tool.
    if (!std::filesystem::exists(tool_)) GTEST_SKIP() << "no unity build: " << tool_;
  }
  // Runs the tool over one unit of the two files; the exit code, and its report in `report`.
  int Check(const UnityCase& c, std::string* report) {
    root_.Write("a.cpp", std::string(c.first));
    root_.Write("b.cpp", std::string(c.second));
    const std::filesystem::path dir = root_.Path();
    // Each line is a unit name, a tab and a file. Both lines carry the name t/1, and that is what
    // makes the two files one unit.
    root_.Write("units",
                "t/1\t" + (dir / "a.cpp").string() + "\nt/1\t" + (dir / "b.cpp").string() + "\n");
    // The tool takes the list and the stamp file to write. Only its error stream is caught, so the
    // report has to arrive there.
    const std::string cmd = "'" + tool_.string() + "' '" + (dir / "units").string() + "' '" +
                            (dir / "stamp").string() + "' 2>'" + (dir / "report").string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "report");
    std::stringstream s;
    s << in.rdbuf();
    *report = s.str();
    // A tool ended by a signal gives -1, which passes for neither a clash (1) nor a clean unit
    // (0).
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // googletest builds a new fixture for each row, so the folder starts without a stamp and one
  // found afterwards comes from this run.
  TempGameRoot root_;
  std::filesystem::path tool_;
};

TEST_P(UnityCheckTest, ReportsClashesAndPassesHarmlessRepeats) {
  const UnityCase& c = GetParam();
  std::string report;
  const int rc = Check(c, &report);
  if (c.clash) {
    // Status 1 alone is not enough: the report must name the kind and the name that clash, and
    // tell the reader which marker gives a file its own unit.
    EXPECT_EQ(rc, 1) << c.what << "\n" << report;
    EXPECT_NE(report.find(c.clash), std::string::npos) << c.what << "\n" << report;
    EXPECT_NE(report.find("// no-unity: <why>"), std::string::npos) << report;
    // The stamp stands for a passed check. If a failed run left one, a build that goes by the
    // stamp would take the unit as checked.
    EXPECT_FALSE(std::filesystem::exists(root_.Path() / "stamp"));
  } else {
    EXPECT_EQ(rc, 0) << c.what << "\n" << report;
    EXPECT_TRUE(std::filesystem::exists(root_.Path() / "stamp")) << c.what;
  }
}

// Each row becomes a test of its own, so one failing row does not hide the others. The generated
// names only carry the row's index, which is why the messages print `what`.
INSTANTIATE_TEST_SUITE_P(Cases, UnityCheckTest, ::testing::ValuesIn(kUnityCases));

}  // namespace
