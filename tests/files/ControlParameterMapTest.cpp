/*
 * Checks the table that binds skin control tags to host parameter indices. ControlParameterMap
 * must hold exactly the listed rows in order. FindControlParameterEntry and
 * FindControlParameterIndex must match tags exactly and by case. The parameters no row binds must
 * be exactly a known set. The expected rows are kept here as a literal copy, so any change to the
 * map's tags, order, indices or ids fails a test.
 */
#include "files/ControlParameterMap.h"

#include "engine/EngineTypes.h"
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vantrix;

namespace
{

// One expected map row: the tag a skin control carries, the parameter index it drives and the id
// string ParameterId() must return for it.
struct ExpectedRow
{
    const char* controlTag;
    int parameterIndex;
    const char* parameterId;
};

// The binding every skin and panel editor relies on, row by row.
constexpr ExpectedRow kExpectedRows[] = {
    { "VOLUMEKNOB", 33, "kMasterVolume" }, { "ACLEVEL", 5, "kAClevel" },
    { "BDLEVEL", 6, "kBDlevel" },          { "BDTONE", 7, "kBDtone" },
    { "BDDECAY", 8, "kBDdecay" },          { "BDTUNING", 39, "kBDtune" },
    { "SDLEVEL", 9, "kSDlevel" },          { "SDTONE", 10, "kSDtone" },
    { "SDSNAPPY", 11, "kSDsnappy" },       { "SDTUNING", 40, "kSDtune" },
    { "LTLEVEL", 12, "kLTlevel" },         { "LTTUNING", 13, "kLTtuning" },
    { "LTDECAY", 41, "kLTdecay" },         { "MTLEVEL", 14, "kMTlevel" },
    { "MTTUNING", 15, "kMTtuning" },       { "MTDECAY", 42, "kMTdecay" },
    { "HTLEVEL", 16, "kHTlevel" },         { "HTTUNING", 17, "kHTtuning" },
    { "HTDECAY", 43, "kHTdecay" },         { "RSLEVEL", 18, "kRSlevel" },
    { "CPLEVEL", 19, "kCPlevel" },         { "CBLEVEL", 20, "kCBlevel" },
    { "CBTUNING", 21, "kCBtuning" },       { "CYLEVEL", 22, "kCYlevel" },
    { "CYTONE", 23, "kCYtone" },           { "CYDECAY", 24, "kCYdecay" },
    { "CYTUNING", 38, "kCYtuning" },       { "OHLEVEL", 25, "kOHlevel" },
    { "OHDECAY", 26, "kOHdecay" },         { "OHTUNING", 81, "kOHtuning" },
    { "CHLEVEL", 27, "kCHlevel" },         { "CHDECAY", 44, "kCHdecay" },
    { "CHTUNING", 82, "kCHtuning" },       { "PCFAMOUNT", 28, "kPCFamount" },
    { "PCFCUTOFF", 34, "kPCFcutoff" },     { "PCFATTACK", 30, "kPCFattack" },
    { "PCFRESO", 35, "kPCFresonance" },    { "PCFDECAY", 31, "kPCFdecay" },
    { "PCFMANGLE", 36, "kPCFmangle" },     { "PCFSWITCH", 29, "kPCFenable" },
    { "PCFMODE", 32, "kPCFmode" },         { "LTSWITCH", 0, "kLTSwitch" },
    { "MTSWITCH", 1, "kMTSwitch" },        { "HTSWITCH", 2, "kHTSwitch" },
    { "RSSWITCH", 3, "kRSSwitch" },        { "CPSWITCH", 4, "kCPSwitch" },
    { "OUTPUTSELECT1", 70, "kBDmute" },    { "OUTPUTSELECT2", 71, "kSDmute" },
    { "OUTPUTSELECT3", 72, "kLTmute" },    { "OUTPUTSELECT4", 73, "kMTmute" },
    { "OUTPUTSELECT5", 74, "kHTmute" },    { "OUTPUTSELECT6", 75, "kRSmute" },
    { "OUTPUTSELECT7", 76, "kCPmute" },    { "OUTPUTSELECT8", 77, "kCBmute" },
    { "OUTPUTSELECT9", 78, "kCYmute" },    { "OUTPUTSELECT10", 79, "kOHmute" },
    { "OUTPUTSELECT11", 80, "kCHmute" },
};

} // namespace

// The size is compared first so the row loop never reads past a shorter map. Lookup must return
// this very row's address, so a tag listed twice would fail for one of its rows; this makes the
// tags unique.
TEST(ControlParameterMap, HoldsExactlyTheExpectedRowsInOrder)
{
    ASSERT_EQ(ControlParameterMap.size(), std::size(kExpectedRows));
    for (std::size_t row = 0; row < std::size(kExpectedRows); ++row)
    {
        SCOPED_TRACE("row " + std::to_string(row));
        const ControlParameterEntry& entry = ControlParameterMap[row];
        EXPECT_EQ(entry.controlTag, kExpectedRows[row].controlTag);
        EXPECT_EQ(entry.parameterIndex, kExpectedRows[row].parameterIndex);
        EXPECT_EQ(entry.ParameterId(), kExpectedRows[row].parameterId);
        // Lookup by tag finds this very row.
        EXPECT_EQ(FindControlParameterEntry(kExpectedRows[row].controlTag), &entry);
    }
}

// A miss gives index -1 and a null entry, and the two lookups must agree on every tag. That holds
// for unknown tags, lower case, a trailing blank, an extra suffix and the empty string.
TEST(ControlParameterMap, LooksUpTagsExactly)
{
    const struct
    {
        const char* tag;
        int parameterIndex;
    } cases[] = {
        { "BDTUNING", 39 },                          // BD tuning, not BD tone (7)
        { "BDTONE", 7 },          { "PCFRESO", 35 }, // kPCFresonance
        { "PCFSWITCH", 29 },                         // kPCFenable
        { "OUTPUTSELECT11", 80 }, { "STEP1", -1 },   // a step button drives no parameter
        { "bdlevel", -1 },                           // tags compare case-sensitively
        { "BDLEVEL ", -1 },       { "OUTPUTSELECT1X", -1 }, { "", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(FindControlParameterIndex(c.tag), c.parameterIndex);
        EXPECT_EQ(FindControlParameterEntry(c.tag) == nullptr, c.parameterIndex < 0);
    }
}

// Every index below kNumNamedHostParameters that no row binds must be in the expected set, and
// every member of that set must be unbound.
TEST(ControlParameterMap, LeavesTheEditorHandledParametersUnbound)
{
    // A set collapses repeats, so an index bound by two tags counts once.
    std::set<int> bound;
    for (const ControlParameterEntry& entry : ControlParameterMap)
        bound.insert(entry.parameterIndex);

    // Drive (37), crash and ride tuning (45, 46), the eleven selects (47-57), flam (58) and the
    // eleven fx switches (59-69).
    std::set<int> unbound;
    for (int i = 0; i < kNumNamedHostParameters; ++i)
        if (bound.count(i) == 0)
            unbound.insert(i);
    std::set<int> expected { 37, 45, 46, 58 };
    for (int i = 47; i <= 57; ++i)
        expected.insert(i);
    for (int i = 59; i <= 69; ++i)
        expected.insert(i);
    EXPECT_EQ(unbound, expected);
    // 4 single indices plus 11 in 47-57 plus 11 in 59-69 make 26; checking the count also guards
    // the expected set itself.
    EXPECT_EQ(unbound.size(), 26u);
}
