/*
 * Checks how the HTML of an aircraft registry page becomes an AirframeRecord, first from text in
 * memory and then from a file. A table of cases gives whole, odd and broken pages to
 * parseRegistryPage, which pairs column names with values by their position. The expected records
 * show that the other fields are still filled in when no usable ICAO24 address turns up. The
 * second test saves one page in a temporary folder, reads it through getaafromhtml, and then tries
 * paths that hold no page.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "TrackingTestSupport.h"
#include "tracking/RegistryPage.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// A registry page as the site lays it out: one row of column names, one row of values.
std::string page(const std::string& headers, const std::string& values) {
    // Text joined in front of the result stands before the first header cell; one case uses this
    // to place stray data cells ahead of the table.
    return "<html><body><h1>Aircraft</h1>\r\n<table class=\"data\">\r\n<tr>" + headers +
           "</tr>\r\n<tr>" + values + "</tr>\r\n</table></body></html>\r\n";
}

// Values given with these headers must keep the same order. The address comes last, so a page cut
// short loses it first.
const std::string kHeaders = "<th>Registration</th><th>Type</th><th>Model</th><th>ICAO24</th>";

// The cases fill this by position, so a field inserted in the middle shifts the values of every
// row.
struct PageCase {
    const char* what;
    std::string page;
    bool found;
    // Zero wherever found is false: a refused address such as 13C6586 must not leave part of
    // itself behind.
    uint32_t address;
    const char* registration;
    const char* type;
    const char* subType;
};

TEST(RegistryPageTest, ReadsTheRecordOfAPage) {
    // Twenty filler columns, c0 to c19, push ICAO24 to place 21. Each has a filler value, so names
    // and values stay in step.
    std::string twentyHeaders, twentyValues;
    for (int i = 0; i < 20; ++i) {
        twentyHeaders += "<th>c" + std::to_string(i) + "</th>";
        twentyValues += "<td>v</td>";
    }
    // Some expectations come from counting. CR and LF inside a cell each become one blank, so
    // Airbus and A319 end up two blanks apart. Registration and type are cut at 16 characters, the
    // model at 32. The binary case passes a length because its text holds zero bytes; the 12
    // includes the literal's closing zero.
    const PageCase cases[] = {
        {"a plain page",
         page(kHeaders,
              "<td>D-AIBA</td><td>A319</td><td>Airbus A319-112</td>"
              "<td>3c6586</td>"),
         true, 0x3C6586, "D-AIBA", "A319", "Airbus A319-112"},
        {"tags, blanks and line ends around and inside the values",
         page("<th class=\"x\"> <b>Registration</b> </th><th>ICAO24</th><th>Model</th>",
              "<td>\r\n  <a href=\"/r/D-AIBA\">D-AIBA</a>\t</td><td> 3C6586 </td>"
              "<td>Airbus\r\nA319</td>"),
         true, 0x3C6586, "D-AIBA", "", "Airbus  A319"},
        {"data cells before the first header cell are passed over",
         "<td>menu</td><td>4B0000</td>" +
             page(kHeaders, "<td>HB-JZA</td><td>A320</td><td>Airbus A320</td><td>4B1234</td>"),
         true, 0x4B1234, "HB-JZA", "A320", "Airbus A320"},
        {"long values are cut to the record's fields",
         page(kHeaders,
              "<td>REGISTRATION-OF-20</td><td>TYPE-OF-MORE-THAN-16</td>"
              "<td>A model name of forty characters in all</td><td>4B1234</td>"),
         true, 0x4B1234, "REGISTRATION-OF-", "TYPE-OF-MORE-THA",
         "A model name of forty characters"},
        {"character entities stay as they are",
         page("<th>ICAO24</th><th>Model</th>", "<td>4B1234</td><td>Cessna &amp; Co</td>"), true,
         0x4B1234, "", "", "Cessna &amp; Co"},
        {"no ICAO24 column",
         page("<th>Registration</th><th>Type</th>",
              "<td>D-AIBA</td>"
              "<td>A319</td>"),
         false, 0, "D-AIBA", "A319", ""},
        {"an address that is not hexadecimal",
         page(kHeaders, "<td>D-AIBA</td><td>A319</td><td>x</td><td>3C65ZZ</td>"), false, 0,
         "D-AIBA", "A319", "x"},
        {"an address beyond 24 bits", page("<th>ICAO24</th>", "<td>13C6586</td>"), false, 0, "", "",
         ""},
        {"an empty address", page("<th>ICAO24</th>", "<td></td>"), false, 0, "", "", ""},
        {"column names compare with their case", page("<th>icao24</th>", "<td>3C6586</td>"), false,
         0, "", "", ""},
        {"a header without its value",
         page("<th>Registration</th><th>ICAO24</th>", "<td>D-AIBA</td>"), false, 0, "D-AIBA", "",
         ""},
        {"the 21st column is still read",
         page(twentyHeaders + "<th>ICAO24</th>", twentyValues + "<td>4B1234</td>"), true, 0x4B1234,
         "", "", ""},
        {"a page laid out row by row (later header cells are values)",
         "<table><tr><th>Registration</th><td>D-AIBA</td></tr>"
         "<tr><th>ICAO24</th><td>3C6586</td></tr></table>",
         false, 0, "D-AIBA", "", ""},
        {"a page cut off inside a value", kHeaders + "<td>D-AIBA</td><td>A3", false, 0, "D-AIBA",
         "A3", ""},
        {"a page cut off inside a tag", kHeaders + "<td>D-AIBA</td><td>A319</td><td>x</td><td><a h",
         false, 0, "D-AIBA", "A319", "x"},
        {"a page ending in an opening tag", "<th", false, 0, "", "", ""},
        {"an empty page", "", false, 0, "", "", ""},
        {"binary noise", std::string("\0<\xff<th\0>\x80</", 12), false, 0, "", "", ""},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AirframeRecord r = parseRegistryPage(c.page);
        // The fields are compared even when found is false, so a half-read address fails the case
        // too.
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.address, c.address);
        EXPECT_EQ(r.registration, c.registration);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.subType, c.subType);
    }
}

TEST(RegistryPageTest, ReadsASavedPageAndRefusesWhatIsNoPage) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    writeFile(folder + "AIRFRAMES1.htm",
              page(kHeaders, "<td>D-AIBA</td><td>A319</td><td>Airbus</td><td>3C6586</td>"));
    const AirframeRecord r = getaafromhtml(folder + "AIRFRAMES1.htm");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.address, 0x3C6586u);
    EXPECT_EQ(r.registration, "D-AIBA");

    EXPECT_FALSE(getaafromhtml(folder + "missing.htm").found);
    // A folder named like a page exists but has no text to read, so testing for existence alone
    // would not refuse it.
    std::filesystem::create_directories(folder + "AIRFRAMES2.htm");
    EXPECT_FALSE(getaafromhtml(folder + "AIRFRAMES2.htm").found);
}

}  // namespace
