// Job files and the console fitter: a bad job is refused with a message that
// names the key, file or parameter, exits non-zero and writes nothing; a
// good one writes every output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/physics_data.h"
#include "fit/fit_error.h"
#include "fit/fit_job.h"
#include "fit/fit_setup.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_file.h"
#include "gui/run/engine_process.h"

namespace korvane::fit {
namespace {

const std::filesystem::path kSource = KORVANE_SOURCE_DIR;
const std::filesystem::path kProgram = std::filesystem::path(KORVANE_PROGRAM_DIR) / "korvane-fit";

std::string GoodJob(const std::filesystem::path& output) {
    return R"({
  "settings": ")" +
           (kSource / "examples" / "rbs-au-si.mei").string() + R"(",
  "spectra": [{"data": ")" +
           (kSource / "examples" / "measured" / "rbs-au-si-measured.dat").string() + R"(",
               "x": "channel", "ranges": [[400, 1950]], "range_unit": "keV"}],
  "parameters": {"layer1.thickness": {"start": 80, "min": 10, "max": 400},
                 "charge": {"start": 12, "min": 1, "max": 100}},
  "output": ")" +
           output.string() + R"("
})";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class FitJobFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("korvane-fit-job-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name) << text;
        return folder_ / name;
    }

    // The message a job gives when it is read and set up.
    std::string Problem(const std::string& text) const {
        const sintrel::PhysicsData data(sintrel::DataFileLocator({kSource / "data"}));
        try {
            const FitJob job = ParseFitJob(text, folder_ / "job.json");
            PrepareFit(job, data);
        } catch (const FitError& error) {
            return error.what();
        }
        return "(accepted)";
    }

    int RunFitter(const std::filesystem::path& job, std::string& errors) const {
        const EngineCommand command{
            kProgram, {job.string()}, folder_, folder_ / "stdout.txt", folder_ / "stderr.txt"};
        const EngineEnd end = EngineProcess::Start(command).Wait();
        std::ifstream in(command.stderr_file);
        std::stringstream text;
        text << in.rdbuf();
        errors = text.str();
        return end.exit_code.value_or(-1);
    }

    std::filesystem::path folder_;
};

TEST_F(FitJobFiles, EachBadJobIsRefusedWithAMessageNamingWhatIsWrong) {
    const std::string good = GoodJob(folder_ / "out");
    struct Case {
        std::string job;
        std::string message_part;
    };
    const Case cases[] = {
        {Replaced(good, "layer1.thickness", "layer1.thickness_nm"),
         "unknown parameter name \"layer1.thickness_nm\""},
        {Replaced(good, "\"start\": 80, \"min\": 10", "\"start\": 5, \"min\": 10"),
         "parameters.layer1.thickness: the bounds exclude the start value"},
        {Replaced(good, "rbs-au-si-measured.dat", "no-such-spectrum.dat"),
         "no-such-spectrum.dat: measured spectrum not found"},
        {Replaced(good, "rbs-au-si.mei", "no-such-settings.mei"),
         "no-such-settings.mei: settings file not found"},
        {Replaced(good, "[[400, 1950]]", "[[400, 400]]"),
         "spectra[0].ranges[0]: the range is empty"},
        {Replaced(good, "[[400, 1950]]", "[[5000, 6000]]"), "the fit ranges hold no data point"},
        {Replaced(good, "[[400, 1950]]", "[]"),
         "spectra[0].ranges: a list of [from, to] pairs is expected"},
        {Replaced(good, "\"x\": \"channel\"", "\"x\": \"time\""),
         "spectra[0].x: \"time\" is neither"},
        {Replaced(good, "\"min\": 1,", "\"min\": \"one\","),
         "parameters.charge.min: a number is expected"},
        {Replaced(good, "\"layer1.thickness\"", "\"layer7.thickness\""),
         "parameter \"layer7.thickness\": the target has 2 layers"},
        {Replaced(good, "\"layer1.thickness\"", "\"layer1.fraction.Fe\""),
         "layer 1 holds no element \"Fe\""},
        {Replaced(good, "\"layer1.thickness\": {\"start\": 80, \"min\": 10, \"max\": 400}",
                  "\"layer1.fraction.Au\": {\"start\": 1, \"min\": 0, \"max\": 1}"),
         "every element's fraction is a parameter"},
        {Replaced(good, "\"output\"", "\"outptu\""), "output: missing"},
        {Replaced(good, "{", "{\"spectrums\": 1, "), "spectrums: unknown key"},
        {"{\"settings\": ", "not a JSON job file"},
    };
    for (const Case& c : cases) {
        const std::string problem = Problem(c.job);
        EXPECT_NE(problem.find(c.message_part), std::string::npos)
            << "expected: " << c.message_part << "\n got: " << problem;
    }
}

TEST_F(FitJobFiles, TheConsoleFitterWritesEveryOutputOrNothing) {
    // A bad job among good ones: the status says so, the bad job's output
    // folder stays unmade, the good ones are fitted.
    const std::filesystem::path good = Write("good.json", GoodJob(folder_ / "good-out"));
    const std::filesystem::path bad = Write(
        "bad.json", Replaced(GoodJob(folder_ / "bad-out"), "\"charge\"", "\"spectrum2.charge\""));
    std::string errors;
    EXPECT_EQ(RunFitter(bad, errors), 1);
    EXPECT_NE(errors.find("spectrum2.charge"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "bad-out"));

    EXPECT_EQ(RunFitter(good, errors), 0) << errors;
    EXPECT_NE(errors.find("iteration"), std::string::npos);  // progress on standard error
    for (const char* name : {"result.json", "fitted.mei", "spectrum1.csv", "report.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(folder_ / "good-out" / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "good-out" / "result.json.partial"));

    std::ifstream result_file(folder_ / "good-out" / "result.json");
    const nlohmann::json result = nlohmann::json::parse(result_file);
    EXPECT_TRUE(result["converged"].get<bool>());
    ASSERT_EQ(result["parameters"].size(), 2u);
    const double thickness = result["parameters"][0]["value"].get<double>();
    const double sigma = result["parameters"][0]["uncertainty"].get<double>();
    EXPECT_NEAR(thickness, 100.0, sigma);  // the example's gold
    EXPECT_EQ(result["correlation"]["matrix"].size(), 2u);
    EXPECT_NEAR(result["correlation"]["matrix"][0][0].get<double>(), 1.0, 1e-9);

    // The fitted settings load with the fitted gold: 20 slabs of 5 became
    // 20 slabs of thickness / 20.
    const std::optional<SettingsDocument> fitted =
        ReadSettingsFile(folder_ / "good-out" / "fitted.mei");
    ASSERT_TRUE(fitted);
    const SettingsLine* gold_slabs = nullptr;
    for (const SettingsLine* line : fitted->All("Slab")) {
        if (line->Word(1) == "0") gold_slabs = line;
    }
    ASSERT_NE(gold_slabs, nullptr);
    EXPECT_NEAR(std::stod(std::string(gold_slabs->Word(2))) * 20.0, thickness, 1e-6 * thickness);
    EXPECT_NEAR(std::stod(std::string(gold_slabs->Word(4))), thickness, 1e-6 * thickness);
    ASSERT_NE(fitted->Last("TotalCurrent"), nullptr);
    EXPECT_NEAR(std::stod(std::string(fitted->Last("TotalCurrent")->Word(1))),
                result["parameters"][1]["value"].get<double>(), 1e-6);
    // Lines the fit does not touch are kept.
    ASSERT_NE(fitted->Last("Note"), nullptr);
    EXPECT_EQ(fitted->Last("Note")->Text(1), "2 MeV 4He RBS of a gold film on silicon");
}

}  // namespace
}  // namespace korvane::fit
