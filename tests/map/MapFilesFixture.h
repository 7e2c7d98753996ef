#pragma once
// A station in a temporary program folder for the map data loaders, with a message box that
// records its warnings.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "station/Station.h"
#include "tests/support/RecordingMessageBox.h"

namespace aerotrace::testing {

using aerotrace::testsupport::RecordingMessageBox;

inline double degreesOf(double radians) {
    return radians * 180 / std::numbers::pi;
}

class MapFilesTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Station station{256, dir.path().toStdString() + "/"};
    MapLists& maps = station.maps;
    MapFiles& files = station.mapFiles;
    RecordingMessageBox box;

    // Names are tried as given first: the working folder is the program folder, so no data
    // files of the folder the tests run in take part.
    std::filesystem::path previousFolder = std::filesystem::current_path();

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::filesystem::current_path(dir.path().toStdString());
        station.outlets.messageBox = &box;
    }
    void TearDown() override { std::filesystem::current_path(previousFolder); }
    void write(const std::string& relative, const std::string& content) {
        const std::string path = station.programFolder + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    std::string path(const std::string& relative) const { return station.programFolder + relative; }
    bool memoHas(std::string_view line) const { return station.memo1.contains(line); }
    // A background picture's pixel at the place of a point (degrees), as the view projects
    // it; the picture is centred on the map, as the scene draws it.
    QRgb pixelAtPlace(const QImage& picture, double latDeg, double lonDeg) const {
        MapPoint p;
        p.latitude = latDeg * std::numbers::pi / 180;
        p.longitude = lonDeg * std::numbers::pi / 180;
        sincos(p);
        station.view.projection().movepunkt(p);
        EXPECT_TRUE(p.visible);
        return picture.pixel(p.x + picture.width() / 2, p.y + picture.height() / 2);
    }
};

}  // namespace aerotrace::testing
