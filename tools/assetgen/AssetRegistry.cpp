/*
 * Collects the picture generators that static objects register before main, and runs them on
 * several threads. Registration expands the claimed clip-table ranges into single ids and stores
 * the generator; a run takes a sorted copy of the list, turns it into jobs by part and language,
 * and lets the workers draw them from a shared counter.
 */
#include "AssetRegistry.h"

#include "AssetWriter.h"
#include "content/ClipTable.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Function-local so that registrations from any file's static objects find it
// constructed.
std::vector<AssetGenerator>& Registry()
{
    static std::vector<AssetGenerator> generators;
    return generators;
}

// Takes the generator by value, so the ids are added to its own copy. Ranges include both ends: 5
// to 7 adds 5, 6 and 7. A bad range aborts, as a constructor of a static object has no caller to
// report to.
void AddOrDie(AssetGenerator g, std::initializer_list<ClipRange> rows)
{
    for (const ClipRange& range : rows) {
        if (range.first < 0 || range.last < range.first || range.last >= kClipCount) {
            std::fprintf(stderr,
                         "assetgen: generator %s claims the rows %d to %d, not a range of the clip table\n",
                         g.name.c_str(), static_cast<int>(range.first), static_cast<int>(range.last));
            std::abort();
        }
        for (int id = range.first; id <= range.last; ++id)
            g.clipIds.push_back(id);
    }
    AssetRegistry::Add(g);
}

}  // namespace

void AssetRegistry::Add(const AssetGenerator& generator)
{
    Registry().push_back(generator);
}

// Static objects of different source files are constructed in no fixed order, so sorting by name
// keeps the order independent of linking.
std::vector<AssetGenerator> AssetRegistry::All()
{
    std::vector<AssetGenerator> all = Registry();
    std::sort(all.begin(), all.end(),
              [](const AssetGenerator& a, const AssetGenerator& b) { return a.name < b.name; });
    return all;
}

// Reads a list such as "3,7-9" into 3, 7, 8, 9. Empty items are skipped and repeated ids stay.
// After false, ids may still hold the items read before the bad one.
bool AssetRegistry::ParseIds(const std::string& idList, std::vector<int>* ids)
{
    ids->clear();
    size_t pos = 0;
    while (pos < idList.size()) {
        size_t end = idList.find(',', pos);
        if (end == std::string::npos)
            end = idList.size();
        const std::string item = idList.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty())
            continue;
        int a = 0, b = 0;
        char tail = 0;
        // The %c catches trailing characters: "7-9" converts two fields, but "7-9x" three, and
        // then two in the single-number form, so it is refused.
        if (std::sscanf(item.c_str(), "%d-%d%c", &a, &b, &tail) == 2) {
        } else if (std::sscanf(item.c_str(), "%d%c", &a, &tail) == 1) {
            b = a;
        } else {
            return false;
        }
        if (a > b || a < 0)
            return false;
        for (int i = a; i <= b; ++i)
            ids->push_back(i);
    }
    return true;
}

AssetRegistration::AssetRegistration(const char* name, AssetFn fn, bool withWords,
                                     std::initializer_list<ClipRange> rows)
{
    AssetGenerator g;
    g.name = name;
    g.fn = fn;
    g.withWords = withWords;
    AddOrDie(g, rows);
}

// Sets partFn, which the worker prefers to fn, and calls for one job per part, numbered from 0.
AssetRegistration::AssetRegistration(const char* name, int parts, AssetPartFn fn,
                                     std::initializer_list<ClipRange> rows)
{
    AssetGenerator g;
    g.name = name;
    g.parts = parts;
    g.partFn = fn;
    AddOrDie(g, rows);
}

bool RunAllGenerators(AssetWriter& out, int threads, const std::vector<ArtLanguage::Language>& languages)
{
    // English (null) first, then every other language for the generators
    // whose pictures have words.
    struct Job {
        const AssetGenerator* g;
        int part;
        const ArtLanguage::Language* language;
    };
    // The jobs point into this vector, so it must stay unchanged until the workers are joined.
    const std::vector<AssetGenerator> all = AssetRegistry::All();
    std::vector<Job> jobs;
    for (const AssetGenerator& g : all)
        for (int p = 0; p < g.parts; ++p)
            jobs.push_back({&g, p, nullptr});
    for (const ArtLanguage::Language& language : languages)
        for (const AssetGenerator& g : all)
            if (g.withWords)
                for (int p = 0; p < g.parts; ++p)
                    jobs.push_back({&g, p, &language});

    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&]() {
        // The atomic increment hands each index to one worker, whatever the timing.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            AssetWriter::SetCurrentGenerator(job.g->name);
            const ArtLanguage::Scope scope(job.language);
            TextFit::TakePending();  // nothing carries over from another job
            const bool done = job.g->partFn ? job.g->partFn(out, job.part) : job.g->fn(out);
            if (!done) {
                std::fprintf(stderr, "assetgen: generator %s (part %d, %s) failed\n", job.g->name.c_str(),
                             job.part, ArtLanguage::Name().c_str());
                // A failure does not stop the other jobs; ok is never set back to true.
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads means 3 started here.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& t : pool)
        t.join();
    return ok;
}
