/*
 * Turns the results of a run into one JSON document. A single pass over the radios builds their
 * list, in the order given, and tallies their outcomes; the totals are then worked out from that
 * tally. Each outcome's token comes from the same function for every radio. No state outlives a
 * call.
 */
#include "cli/summary_json.h"

#include "cli/json.h"

namespace cli {

const char* outcome_token(Outcome outcome)
{
    switch (outcome) {
    case Outcome::READ: return "read";
    case Outcome::WRITTEN: return "written";
    case Outcome::VERIFIED: return "verified";
    case Outcome::UNCHANGED: return "unchanged";
    case Outcome::NOT_WRITTEN: return "not_written";
    // FAILED shares the final return, so a value outside the enum also reads "failed".
    case Outcome::FAILED: break;
    }
    return "failed";
}

std::string summary_json(const SummaryRun& run, const std::vector<RadioSummary>& radios, const std::string& ended)
{
    std::vector<json::Value> items;
    // One slot for each Outcome, indexed by its value from READ at 0 to FAILED at 5; a new outcome
    // needs a larger array.
    long counts[6] = {};
    for (const RadioSummary& r : radios) {
        ++counts[static_cast<int>(r.outcome)];
        items.push_back(json::object({
            {"port", json::string(r.port)},
            {"number", r.number > 0 ? json::number(r.number) : json::null()},
            {"file", json::string_or_null(r.file)},
            {"outcome", json::string(outcome_token(r.outcome))},
            {"stage", json::string(r.stage)},
            {"pages_written", json::number(r.pages_written)},
            {"pages", json::number(r.pages)},
            {"pages_read", json::number(r.pages_read)},
            {"partial", json::boolean(r.partial)},
            {"backup", json::string_or_null(r.backup)},
            {"message", json::string_or_null(r.message)},
        }));
    }
    auto count = [&](Outcome o) { return counts[static_cast<int>(o)]; };
    // Whatever did not fail counts as succeeded, unchanged and not_written included: 2 verified, 1
    // written, 1 unchanged and 1 failed give radios 5, succeeded 4, written 3.
    long failed = count(Outcome::FAILED);
    // With "-" the file is null for either command, but standard_input is true only for a write.
    bool standard = run.file == "-";
    return json::document(json::object({
        {"command", json::string(run.command)},
        {"file", standard ? json::null() : json::string(run.file)},
        {"standard_input", json::boolean(standard && run.command == "write")},
        {"repeat", json::boolean(run.repeat)},
        {"verify", json::boolean(run.verify)},
        {"diff", json::boolean(run.diff)},
        {"keep_settings", json::boolean(run.keep_settings)},
        {"radios", json::array(items)},
        {"counts", json::object({
                       {"radios", json::number(static_cast<long long>(radios.size()))},
                       {"succeeded", json::number(static_cast<long long>(radios.size()) - failed)},
                       {"failed", json::number(failed)},
                       {"read", json::number(count(Outcome::READ))},
                       // a verified radio was written too
                       {"written", json::number(count(Outcome::WRITTEN) + count(Outcome::VERIFIED))},
                       {"verified", json::number(count(Outcome::VERIFIED))},
                       {"unchanged", json::number(count(Outcome::UNCHANGED))},
                       {"not_written", json::number(count(Outcome::NOT_WRITTEN))},
                   })},
        {"ended", json::string(ended)},
    }));
}

}  // namespace cli
