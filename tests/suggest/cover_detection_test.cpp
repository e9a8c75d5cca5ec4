#include "suggest/cover_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/layout_workbook.h"

namespace tvdispo {
namespace {

using testing::date_cell;
using testing::layout_sheet;
using testing::layout_snapshot;
using testing::number_cell;
using testing::text_cell;

// The drafted key of that name; a test failure (and a placeholder) without it.
const draft_key& key(const cover_reading& reading, const std::string& name) {
    for (const draft_key& k : reading.keys) {
        if (k.key == name)
            return k;
    }
    static draft_key none{"(missing)", draft_whole(-1), "", confidence::guess, false, {}};
    ADD_FAILURE() << name << " was not drafted";
    return none;
}

struct cell_expectation {
    const char* prefix;  // client_name, start_date, ...
    std::int64_t row;
    std::int64_t column;
    confidence sure;
};

// Each cover cell's row and column keys hold the expected cell, as sure as expected.
void expect_cells(const cover_reading& reading, const std::vector<cell_expectation>& cells,
                  const std::string& layout) {
    for (const cell_expectation& c : cells) {
        const draft_key& row = key(reading, std::string(c.prefix) + "_row");
        const draft_key& column = key(reading, std::string(c.prefix) + "_col");
        EXPECT_EQ(row.value.whole, c.row) << layout << " " << c.prefix;
        EXPECT_EQ(column.value.whole, c.column) << layout << " " << c.prefix;
        EXPECT_EQ(row.sure, c.sure) << layout << " " << c.prefix << ": " << row.evidence;
    }
}

// The same campaign laid out as three languages write their covers: labels
// beside their values, a column further on, or above them.
TEST(CoverDetection, LabelsInSeveralLanguagesAndPlaces) {
    layout_sheet english{
        "Cover",
        {text_cell(1, 1, "Campaign plan"), text_cell(3, 1, "Client"), text_cell(3, 2, "Acme"),
         text_cell(4, 1, "Brand"), text_cell(4, 2, "Cola"), text_cell(5, 1, "Campaign"),
         text_cell(5, 2, "Spring"), text_cell(6, 1, "Start"), date_cell(6, 2, 2027, 5, 1),
         text_cell(7, 1, "End"), date_cell(7, 2, 2027, 5, 31)}};
    cover_reading read = detect_cover(layout_snapshot(english));
    expect_cells(read,
                 {{"client_name", 3, 2, confidence::sure},
                  {"brand_name", 4, 2, confidence::sure},
                  {"campaign_name", 5, 2, confidence::sure},
                  {"start_date", 6, 2, confidence::sure},
                  {"end_date", 7, 2, confidence::sure}},
                 "english");
    EXPECT_EQ(key(read, "client_name_row").evidence, "cell B3 'Acme' right of 'Client' (A3)");
    EXPECT_EQ(read.start->day, 1);
    EXPECT_EQ(read.end->day, 31);

    // Croatian, with colons and an empty column between label and value.
    layout_sheet croatian{
        "Naslovnica",
        {text_cell(2, 1, "Klijent:"), text_cell(2, 3, "Acme"), text_cell(3, 1, "Marka:"),
         text_cell(3, 3, "Cola"), text_cell(4, 1, "Kampanja:"), text_cell(4, 3, "Proljeće"),
         text_cell(5, 1, "Od:"), date_cell(5, 3, 2027, 5, 1), text_cell(6, 1, "Do:"),
         date_cell(6, 3, 2027, 5, 31)}};
    expect_cells(detect_cover(layout_snapshot(croatian)),
                 {{"client_name", 2, 3, confidence::likely},
                  {"brand_name", 3, 3, confidence::likely},
                  {"campaign_name", 4, 3, confidence::likely},
                  {"start_date", 5, 3, confidence::likely},
                  {"end_date", 6, 3, confidence::likely}},
                 "croatian");

    // German, each value below its label.
    layout_sheet german{
        "Deckblatt",
        {text_cell(1, 1, "Kunde"), text_cell(2, 1, "Acme"), text_cell(1, 2, "Marke"),
         text_cell(2, 2, "Cola"), text_cell(1, 3, "Kampagne"), text_cell(2, 3, "Frühling"),
         text_cell(4, 1, "Von"), date_cell(5, 1, 2027, 5, 1), text_cell(4, 2, "Bis"),
         date_cell(5, 2, 2027, 5, 31)}};
    expect_cells(detect_cover(layout_snapshot(german)),
                 {{"client_name", 2, 1, confidence::sure},
                  {"brand_name", 2, 2, confidence::sure},
                  {"campaign_name", 2, 3, confidence::sure},
                  {"start_date", 5, 1, confidence::sure},
                  {"end_date", 5, 2, confidence::sure}},
                 "german");
}

// Without labels the two dates of one month are the start and the end, and
// the texts above them are client, brand and campaign in that order, which
// is only a guess: every other text is among the candidates.
TEST(CoverDetection, WithoutLabelsTheDatesAreLikelyAndTheNamesGuessed) {
    layout_sheet bare{"Sheet1",
                      {text_cell(2, 2, "Acme"), text_cell(3, 2, "Cola"), text_cell(4, 2, "Spring"),
                       date_cell(5, 2, 2027, 5, 31), date_cell(6, 2, 2027, 5, 1)}};
    cover_reading read = detect_cover(layout_snapshot(bare));
    expect_cells(read,
                 {{"start_date", 6, 2, confidence::likely},
                  {"end_date", 5, 2, confidence::likely},
                  {"client_name", 2, 2, confidence::guess},
                  {"brand_name", 3, 2, confidence::guess},
                  {"campaign_name", 4, 2, confidence::guess}},
                 "bare");
    const draft_key& brand = key(read, "brand_name_row");
    ASSERT_EQ(brand.candidates.size(), 2u);
    EXPECT_EQ(brand.candidates[0].value.whole, 2);
    EXPECT_EQ(brand.candidates[1].value.whole, 4);
    EXPECT_TRUE(key(read, "start_date_row").places_spots);
    EXPECT_FALSE(key(read, "client_name_row").places_spots);
}

// A date typed as text beside its label is no date the run can read: the
// gap says so, where it is.
TEST(CoverDetection, ADateTypedAsTextIsAGapThatSaysWhere) {
    layout_sheet typed{"Cover",
                       {text_cell(6, 1, "Start"), text_cell(6, 2, "01.05.2027"),
                        text_cell(7, 1, "End"), date_cell(7, 2, 2027, 5, 31)}};
    cover_reading read = detect_cover(layout_snapshot(typed));
    ASSERT_FALSE(read.gaps.empty());
    const draft_gap* start = nullptr;
    for (const draft_gap& gap : read.gaps) {
        if (gap.key == "start_date_row/_col")
            start = &gap;
    }
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->places_spots);
    EXPECT_EQ(start->look_at,
              "cell B6 '01.05.2027' right of 'Start' (A6) is a text, and the run needs a date "
              "cell there: enter it as a date");
    EXPECT_EQ(key(read, "end_date_row").value.whole, 7);
}

TEST(CoverDetection, TwoLabelsForOneFieldAreAGuessBetweenThem) {
    layout_sheet twice{"Cover",
                       {text_cell(1, 1, "Client"), text_cell(1, 2, "Acme"),
                        text_cell(2, 1, "Client"), text_cell(2, 2, "Acme Holding")}};
    cover_reading read = detect_cover(layout_snapshot(twice));
    const draft_key& row = key(read, "client_name_row");
    EXPECT_EQ(row.sure, confidence::guess);
    EXPECT_EQ(row.value.whole, 1);
    ASSERT_EQ(row.candidates.size(), 1u);
    EXPECT_EQ(row.candidates[0].value.whole, 2);
    // No dates at all: both are listed as gaps that decide where spots go.
    int date_gaps = 0;
    for (const draft_gap& gap : read.gaps)
        date_gaps += gap.places_spots;
    EXPECT_EQ(date_gaps, 2);
}

// The spot list: by its header ("Spot | Seconds", or label, name and
// duration), or by rows of a name with a duration beside it. It ends at the
// first empty name, as the run reads it.
TEST(CoverDetection, SpotListByHeaderOrByItsRows) {
    layout_sheet two_columns{
        "Cover",
        {text_cell(9, 2, "Spot"), text_cell(9, 3, "Seconds"), text_cell(10, 2, "Teaser"),
         number_cell(10, 3, 20), text_cell(11, 2, "Main"), number_cell(11, 3, 30),
         text_cell(13, 2, "Notes")}};
    cover_reading read = detect_cover(layout_snapshot(two_columns));
    EXPECT_EQ(key(read, "spots_info_row_start").value.whole, 10);
    EXPECT_EQ(key(read, "spots_info_name_col").value.whole, 2);
    EXPECT_EQ(key(read, "spots_info_duration_col").value.whole, 3);
    EXPECT_EQ(read.spot_rows, 2);
    EXPECT_TRUE(read.row_labels.empty());

    layout_sheet three_columns{
        "Cover",
        {text_cell(4, 1, "Oznaka"), text_cell(4, 2, "Naziv"), text_cell(4, 3, "Trajanje"),
         text_cell(5, 1, "B"), text_cell(5, 2, "Glavni"), number_cell(5, 3, 30),
         text_cell(6, 1, "A"), text_cell(6, 2, "Najava"), number_cell(6, 3, 15)}};
    read = detect_cover(layout_snapshot(three_columns));
    EXPECT_EQ(key(read, "spots_info_row_start").value.whole, 5);
    EXPECT_EQ(key(read, "spots_info_name_col").value.whole, 2);
    ASSERT_EQ(read.row_labels.size(), 2u);
    EXPECT_EQ(read.row_labels[0].text, "B");
    EXPECT_EQ(read.row_labels[1].text, "A");

    layout_sheet headless{
        "Cover",
        {text_cell(1, 1, "Acme"), text_cell(8, 2, "Teaser"), text_cell(8, 3, "20''"),
         text_cell(9, 2, "Main"), text_cell(9, 3, "30''")}};
    read = detect_cover(layout_snapshot(headless));
    EXPECT_EQ(key(read, "spots_info_row_start").value.whole, 8);
    EXPECT_EQ(key(read, "spots_info_row_start").sure, confidence::likely);
    EXPECT_EQ(key(read, "spots_info_duration_col").value.whole, 3);
    EXPECT_EQ(read.spot_rows, 2);
}

}  // namespace
}  // namespace tvdispo
