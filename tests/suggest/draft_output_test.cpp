#include "suggest/draft_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"

namespace tvdispo {
namespace {

using ::testing::HasSubstr;

// A small draft for the JSON and the listing: a text to escape, a cell guessed
// among candidates, a list, a truth and a section without keys.
config_draft sample_draft() {
    config_draft draft;
    draft_section general{"general", {}, {}};
    general.keys.push_back({"cover_page_sheet",
                            draft_text("Naslovnica \"A\" \\ \x01 \xff"),
                            "sheet",
                            confidence::sure,
                            false,
                            {}});
    general.keys.push_back({"client_name_row",
                            draft_whole(2),
                            "cell B2 'Acme'",
                            confidence::guess,
                            false,
                            {{draft_whole(3), "cell B3 'Cola'"}}});
    general.keys.push_back({"client_name_col",
                            draft_whole(2),
                            "cell B2 'Acme'",
                            confidence::guess,
                            false,
                            {{draft_whole(2), "cell B3 'Cola'"}}});
    general.keys.push_back({"spot_labels",
                            draft_list({draft_text("A"), draft_whole(7)}),
                            "labels",
                            confidence::likely,
                            true,
                            {}});
    draft.sections.push_back(general);
    draft_section profile{"alpha_disp", {}, {}};
    profile.keys.push_back(
        {"take_first_sheet", draft_truth(true), "one sheet", confidence::likely, true, {}});
    draft.sections.push_back(profile);
    draft.sections.push_back({"empty", {}, {}});
    return draft;
}

// The file is JSON that the run's own reader takes, texts kept as they were
// (an ill-formed byte becomes U+FFFD, which JSON can carry).
TEST(DraftOutput, TheJsonReadsBackThroughTheConfigReader) {
    config conf = parse_config(draft_json(sample_draft()));
    config_section general = config_section_named(conf, "general");
    EXPECT_EQ(config_text(general, "cover_page_sheet"), "Naslovnica \"A\" \\ \x01 \xef\xbf\xbd");
    EXPECT_EQ(config_whole(general, "client_name_row"), 2);
    std::vector<value> labels = config_value_list(general, "spot_labels");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], make_text("A"));
    EXPECT_EQ(labels[1], make_number(7));
    EXPECT_TRUE(config_equals_true(config_section_named(conf, "alpha_disp"), "take_first_sheet"));
    EXPECT_TRUE(config_has_section(conf, "empty"));
}

// A cell's row and column keys share one line; a guess lists its other
// cells; only a guess on a key that places spots counts against the draft.
TEST(DraftOutput, TheListingShowsCellsGuessesAndGaps) {
    config_draft draft = sample_draft();
    EXPECT_FALSE(draft_has_guess_on_placement(draft));
    std::string listing = draft_listing(draft, "config.suggested.json");
    EXPECT_THAT(listing, HasSubstr("  client_name_row, client_name_col: 2, 2  (guess)\n"
                                   "      cell B2 'Acme'\n"
                                   "      or 3, 2: cell B3 'Cola'\n"));
    EXPECT_THAT(listing, HasSubstr("  spot_labels: [\"A\", 7]  (likely)\n"));
    EXPECT_THAT(listing, HasSubstr("Look at every guess"));

    draft.sections[1].gaps.push_back({"col_disp_show", "no column is headed show", true});
    EXPECT_TRUE(draft_has_guess_on_placement(draft));
    EXPECT_THAT(draft_listing(draft, "x.json"),
                HasSubstr("  col_disp_show: not decided (it decides where spots go)\n"
                          "      no column is headed show\n"));
    draft.sections[1].gaps.clear();
    draft.sections[1].keys[0].sure = confidence::guess;
    EXPECT_TRUE(draft_has_guess_on_placement(draft));
}

}  // namespace
}  // namespace tvdispo
