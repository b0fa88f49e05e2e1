// The pagora command's choice of PDF engine: both engines print the same
// form to a PDF with the same text, each with its own producer; an unknown
// engine is bad usage.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/qt/qt_printers.h"
#include "tests/apps/cli_fixture.h"

namespace pagora_cli::testing {
namespace {

TEST(PdfEngineCli, BothEnginesPrintTheFormAndAnUnknownOneIsBadUsage) {
  TempDir dir;
  std::string texts[2];
  const char* engines[] = {"pagora", "qt"};
  const char* producers[] = {"Producer: Pagora PDF writer", "Producer: Qt"};
  for (int i = 0; i < 2; ++i) {
    const std::string pdf = dir / (std::string(engines[i]) + ".pdf");
    const CommandRun run =
        RunCommand({"print", Example("invoice.frm"), "--pdf", pdf, "--pdf-engine", engines[i]});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    texts[i] = Capture("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(Capture("pdfinfo '" + pdf + "' | tr -s ' '").find(producers[i]), std::string::npos);
  }
  platform::qt::SetPdfEngine(platform::qt::PdfEngine::kPagora);
  EXPECT_NE(texts[0].find("Harbour Lane Stationery"), std::string::npos);
  EXPECT_EQ(texts[0], texts[1]);

  const CommandRun bad = RunCommand({"print", Example("invoice.frm"), "--pdf-engine", "cairo"});
  EXPECT_EQ(bad.status, kExitUsage);
  EXPECT_NE(bad.err.find("unknown PDF engine cairo (pagora or qt)"), std::string::npos) << bad.err;
}

#ifdef PAGORA_COMMAND
// With no installed face at all (fontconfig pointed at an empty folder, in a
// process of its own) neither engine prints a page without its text: the job
// fails once, naming the face, and leaves no file.
TEST(PdfEngineCli, NoInstalledFaceFailsTheJobOnceWithBothEngines) {
  TempDir dir;
  std::filesystem::create_directory(dir / "fonts");
  {
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
        << "<fontconfig><dir>" << (dir / "fonts") << "</dir><cachedir>" << (dir / "cache")
        << "</cachedir></fontconfig>\n";
  }
  for (const char* engine : {"pagora", "qt"}) {
    SCOPED_TRACE(engine);
    const std::string pdf = dir / (std::string(engine) + ".pdf");
    const std::string out =
        Capture("FONTCONFIG_FILE='" + (dir / "fonts.conf") + "' QT_QPA_PLATFORM=offscreen '" +
                PAGORA_COMMAND + "' print '" + Example("invoice.frm") + "' --pdf '" + pdf +
                "' --pdf-engine " + engine + " 2>&1; echo \"exit $?\"");
    const std::string message = "pagora: Printer Operation #482: no font to print Arial with\n";
    const size_t at = out.find(message);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(message, at + 1), std::string::npos) << out;  // once
    EXPECT_TRUE(out.ends_with("exit 1\n")) << out;
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
}
#endif

}  // namespace
}  // namespace pagora_cli::testing
