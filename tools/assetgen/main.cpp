// assetgen: draws, synthesises and writes every picture, sound and music
// file of the game into a data folder (the loose "_800" tree).
//
//   assetgen OUTDIR [--threads N] [--strict] [--po DIR]
//       Generates the whole tree. --strict fails when a clip-table file had
//       to be filled with a stand-in picture. With --po the pictures with
//       words are drawn again in the language of every DIR/<code>.po, into
//       OUTDIR/<code>/; how each text was set goes to OUTDIR.fitlog.
//   assetgen --sheet FILE.png [--data DIR] [--ids 8-59,146]
//       Contact sheet of every picture (all frames, on a checkerboard).
//   assetgen --mock FILE.png [--data DIR] [--level N] [--percent P] [--window NAME]
//       A mock main-window screenshot assembled from the pictures; with
//       --window options|message|help|map|intro that window instead.
//   Without --data the pictures are generated into a temporary folder first.

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "ContactSheet.h"
#include "DataCheck.h"
#include "MockScreen.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: assetgen OUTDIR [--threads N] [--strict] [--po DIR]\n"
                 "       assetgen --sheet FILE.png [--data DIR] [--ids LIST]\n"
                 "       assetgen --mock FILE.png [--data DIR] [--level N] [--percent P] [--window NAME]\n");
    return 2;
}

// The list of files the last run wrote lives beside the data folder
// (OUTDIR.manifest), so a later run can remove files it no longer writes —
// and only those: nothing else in the folder is ever deleted.
void PruneStaleFiles(const AssetWriter& out)
{
    const std::string manifest = out.OutDir() + ".manifest";
    std::set<std::string> now;
    for (const WrittenFile& f : out.Files())
        now.insert(f.path);
    std::ifstream previous(manifest);
    std::string line;
    while (std::getline(previous, line)) {
        // Only plain relative names of our own making.
        if (line.empty() || line[0] == '/' || line.find("..") != std::string::npos || now.count(line))
            continue;
        std::error_code ec;
        if (std::filesystem::remove(out.FullPath(line), ec))
            std::printf("assetgen: removed %s, which is no longer generated\n", line.c_str());
    }
    previous.close();
    std::ofstream next(manifest, std::ios::trunc);
    for (const std::string& path : now)
        next << path << "\n";
}

// The fit log beside the data folder, one text a line, tab-separated:
// language, picture, size, smallest size, width, room across, height, room
// down (0 for one line), lines, the group of labels that share a size ("-"
// for none), the size the text alone would have, the text (line breaks as
// "\n").
void WriteFitLog(const AssetWriter& out)
{
    std::ofstream log(out.OutDir() + ".fitlog", std::ios::trunc);
    for (const FitRecord& r : out.Fits()) {
        std::string text;
        for (char c : r.text)
            text += c == '\n' ? std::string("\\n") : std::string(1, c == '\t' ? ' ' : c);
        log << r.language << '\t' << r.picture << '\t' << r.size << '\t' << r.minSize << '\t' << r.width
            << '\t' << r.maxWidth << '\t' << r.height << '\t' << r.maxHeight << '\t' << r.lines << '\t'
            << (r.group.empty() ? std::string("-") : r.group) << '\t' << r.ownSize << '\t' << text << '\n';
    }
}

// Generates everything into outDir; returns the process exit code.
int Generate(const std::string& outDir, int threads, bool strict, bool quiet, const std::string& poDir)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<ArtLanguage::Language> languages;
    if (!ArtLanguage::LoadCatalogs(poDir, &languages))
        return 1;
    AssetWriter out(outDir);
    bool ok = RunAllGenerators(out, threads, languages);
    const std::vector<std::string> standIns = WritePlaceholders(out);
    const int problems = CheckDataTree(out);
    PruneStaleFiles(out);
    WriteFitLog(out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!quiet)
        std::printf("assetgen: %zu files written to %s in %.2f s, %zu languages besides English "
                    "(%zu stand-in pictures, %d problems)\n",
                    out.Files().size(), outDir.c_str(), seconds, languages.size(), standIns.size(), problems);
    if (problems > 0)
        ok = false;
    if (strict && !standIns.empty()) {
        std::fprintf(stderr, "assetgen: --strict: %zu clip files have no generator yet\n", standIns.size());
        ok = false;
    }
    return ok ? 0 : 1;
}

// A temporary data folder that is removed again when it goes out of scope.
struct TempDataDir {
    std::string path;
    TempDataDir()
    {
        char name[] = "/tmp/assetgen-XXXXXX";
        if (mkdtemp(name))
            path = name;
    }
    ~TempDataDir()
    {
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
            std::filesystem::remove(path + ".manifest", ec);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    std::string outDir, sheet, mock, dataDir, ids, window, poDir;
    int threads = std::max(1u, std::min(2u, std::thread::hardware_concurrency()));
    int level = 0, percent = 40;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", what);
                std::exit(Usage());
            }
            return argv[++i];
        };
        if (a == "--sheet")
            sheet = value("--sheet");
        else if (a == "--mock")
            mock = value("--mock");
        else if (a == "--data")
            dataDir = value("--data");
        else if (a == "--ids")
            ids = value("--ids");
        else if (a == "--po")
            poDir = value("--po");
        else if (a == "--window")
            window = value("--window");
        else if (a == "--threads")
            threads = std::max(1, std::atoi(value("--threads")));
        else if (a == "--level")
            level = std::atoi(value("--level"));
        else if (a == "--percent")
            percent = std::atoi(value("--percent"));
        else if (a == "--strict")
            strict = true;
        else if (!a.empty() && a[0] == '-')
            return Usage();
        else if (outDir.empty())
            outDir = a;
        else
            return Usage();
    }

    if (sheet.empty() && mock.empty()) {
        if (outDir.empty())
            return Usage();
        return Generate(outDir, threads, strict, false, poDir);
    }

    TempDataDir temp;
    if (dataDir.empty()) {
        if (temp.path.empty()) {
            std::fprintf(stderr, "assetgen: cannot create a temporary folder\n");
            return 1;
        }
        dataDir = temp.path;
        if (Generate(dataDir, threads, false, false, poDir) != 0)
            std::fprintf(stderr, "assetgen: generation reported problems; drawing what exists\n");
    }
    bool ok = true;
    if (!sheet.empty()) {
        std::vector<int> idList;
        if (!AssetRegistry::ParseIds(ids, &idList)) {
            std::fprintf(stderr, "assetgen: malformed --ids \"%s\"\n", ids.c_str());
            return 2;
        }
        ok = WriteContactSheet(dataDir, sheet, idList) && ok;
    }
    if (!mock.empty()) {
        ok = (window.empty() ? WriteMockScreen(dataDir, mock, level, percent)
                             : WriteMockWindow(dataDir, mock, window, level)) &&
             ok;
    }
    return ok ? 0 : 1;
}
