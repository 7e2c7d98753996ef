"""Builds extra/citys.txt from GeoNames cities15000 (Debian: libtimezonemap-data).

One town per line: a class letter (A: 5 million and more, B: 1 million, C: 300,000, D: the
rest), longitude, latitude, two populations in millions, and the ASCII name. Towns of 100,000
and more, largest first, so a full town list keeps the largest.

usage: towns.py cities15000.txt OUT_FILE
"""
import sys


def town_class(population):
    for letter, least in (("A", 5e6), ("B", 1e6), ("C", 3e5)):
        if population >= least:
            return letter
    return "D"


def main():
    towns = []
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 15:
                continue
            population = int(fields[14] or 0)
            name = fields[2].strip()
            if population < 100000 or not name or not fields[6] == "P":
                continue
            towns.append((population, float(fields[5]), float(fields[4]), name))
    towns.sort(key=lambda t: (-t[0], t[3]))
    with open(sys.argv[2], "w", newline="", encoding="ascii", errors="replace") as out:
        out.write("# Towns from GeoNames (www.geonames.org), CC BY 4.0\r\n")
        for population, lon, lat, name in towns:
            millions = population / 1e6
            out.write("%s %.4f %.4f %.4f %.4f %s\r\n" %
                      (town_class(population), lon, lat, millions, millions, name))
        out.write("%\r\n")
    print("citys.txt: %d towns" % len(towns))


if __name__ == "__main__":
    main()
