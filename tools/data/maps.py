"""Builds the world outline and the region maps from Natural Earth (Debian: libmagics++-data).

  extra/world1.txt                        outline text: 1:110m coastlines and land borders
  maps/<region>/<name>_borders.map        binary borders: 1:10m coastlines, land borders,
                                          state and province lines, clipped to the region
  maps/<region>/<name>_states.txt         country (and some state) names at their capitals

usage: maps.py NATURAL_EARTH_FOLDER OUT_FOLDER
"""
import os
import struct
import sys

import shapes

# Folder, file stem, west, east, south, north (degrees).
REGIONS = [
    ("maps/europe/west", "europe_west", -5.5, 17.5, 42.0, 55.5),
    ("maps/europe/uk", "europe_uk", -11.0, 2.5, 49.5, 61.0),
    ("maps/europe/north", "europe_north", -25.0, 32.0, 54.0, 72.0),
    ("maps/europe/south", "europe_south", -10.0, 19.0, 35.0, 44.5),
    ("maps/europe/east", "europe_east", 12.0, 41.0, 44.0, 56.5),
    ("maps/europe/balkan", "europe_balkan", 13.0, 30.0, 34.5, 47.0),
    ("maps/gus", "russia", 27.0, 180.0, 40.0, 82.0),
    ("maps/africa", "africa", -26.0, 60.0, -36.0, 38.0),
    ("maps/asia/west", "asia_west", 25.0, 63.0, 12.0, 43.0),
    ("maps/asia/central", "asia_central", 60.0, 100.0, 5.0, 55.0),
    ("maps/asia/east", "asia_east", 95.0, 150.0, -11.0, 55.0),
    ("maps/antarctica", "antarctica", -180.0, 180.0, -90.0, -60.0),
    ("maps/northamerica/canada", "canada_alaska", -180.0, -50.0, 49.0, 84.0),
    ("maps/northamerica/usa", "usa", -125.0, -66.0, 24.0, 50.0),
    ("maps/northamerica/carib", "caribbean", -118.0, -59.0, 7.0, 33.0),
    ("maps/southamerica", "southamerica", -82.0, -34.0, -56.0, 13.5),
]

# Countries whose states or provinces are named on the map as well.
STATE_NAME_COUNTRIES = {"US", "CA", "DE", "AT", "CH", "BR", "MX", "IN", "AU"}


def word(degrees):
    """A 16-bit angle word: w / 65535 * 360 degrees."""
    return int(round((degrees % 360.0) / 360.0 * 65535)) % 65536


def inside(point, box):
    lon, lat = point
    west, east, south, north = box
    return west <= lon <= east and south <= lat <= north


def clipped_runs(part, box):
    """The runs of a line inside the box, each with its neighbours outside, so the lines
    reach the edge."""
    runs, run = [], []
    for i, point in enumerate(part):
        if inside(point, box):
            if not run and i > 0:
                run.append(part[i - 1])
            run.append(point)
        elif run:
            run.append(point)
            runs.append(run)
            run = []
    if run:
        runs.append(run)
    return runs


def write_borders(path, lines, box):
    records = bytearray()
    count = 0
    for part in lines:
        for run in clipped_runs(part, box):
            previous = None
            words = []
            for lon, lat in run:
                w = (word(lon), word(lat))
                if w != previous and w != (0, 0):
                    words.append(w)
                previous = w
            if len(words) < 2:
                continue
            for w in words:
                records += struct.pack("<HH", *w)
            records += struct.pack("<HH", 0, 0)  # lifts the pen
            count += len(words) + 1
    with open(path, "wb") as f:
        f.write(records)
    return count


def write_states(path, places, box):
    lines = ["lon lat name (16-bit angle words), Natural Earth populated places\r\n"]
    for place in places:
        lon, lat = float(place["longitude"]), float(place["latitude"])
        if not inside((lon, lat), box):
            continue
        kind = place["featurecla"]
        if kind == "Admin-0 capital":
            name = place["adm0name"]
        elif kind == "Admin-1 capital" and place["iso_a2"] in STATE_NAME_COUNTRIES:
            name = place["adm1name"]
        else:
            continue
        name = name.encode("ascii", "replace").decode("ascii").replace(" ", "_")
        lines.append("%d %d %s\r\n" % (word(lon), word(lat), name))
    with open(path, "w", newline="") as f:
        f.writelines(lines)
    return len(lines) - 1


def write_world(path, lines):
    out = ["world\r\n"]
    count = 0
    for part in lines:
        if len(part) < 2:
            continue
        # The first coordinate line of a polyline is its reference point and is not drawn:
        # the first point is written twice.
        out.append("1\r\n")
        out.append(" %.4f %.4f\r\n" % part[0])
        for lon, lat in part:
            out.append(" %.4f %.4f\r\n" % (lon, lat))
        out.append("END\r\n")
        count += len(part) + 3
    out.append("END\r\n")
    count += 1
    if count > 20001:
        raise SystemExit("world outline too long: %d points" % count)
    with open(path, "w", newline="") as f:
        f.writelines(out)
    return count


def main():
    source, target = sys.argv[1], sys.argv[2]
    ne = lambda scale, name: os.path.join(source, scale, "ne_%s_%s.shp" % (scale, name))
    world = list(shapes.read_parts(ne("110m", "land"))) + \
        list(shapes.read_parts(ne("110m", "admin_0_boundary_lines_land")))
    os.makedirs(os.path.join(target, "extra"), exist_ok=True)
    print("world1.txt: %d entries" % write_world(os.path.join(target, "extra", "world1.txt"), world))

    detail = list(shapes.read_parts(ne("10m", "land"))) + \
        list(shapes.read_parts(ne("10m", "admin_0_boundary_lines_land"))) + \
        list(shapes.read_parts(ne("10m", "admin_1_states_provinces_lines")))
    places_shp = ne("10m", "populated_places_simple")
    places = list(shapes.read_table(places_shp[:-4] + ".dbf"))
    total = 0
    for folder, stem, west, east, south, north in REGIONS:
        box = (west, east, south, north)
        os.makedirs(os.path.join(target, folder), exist_ok=True)
        points = write_borders(os.path.join(target, folder, stem + "_borders.map"), detail, box)
        labels = write_states(os.path.join(target, folder, stem + "_states.txt"), places, box)
        total += points
        print("%s: %d points, %d names" % (folder, points, labels))
    print("all regions: %d points" % total)


if __name__ == "__main__":
    main()
