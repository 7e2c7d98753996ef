"""Reads the polylines and polygon rings of an ESRI shapefile and the rows of its dBASE table.

Only what the map data needs: shape types 3 (polyline) and 5 (polygon), and the character and
number fields of the table.
"""
import struct


def read_parts(shp_path):
    """Yields each part (a polyline or a polygon ring) as a list of (lon, lat) in degrees."""
    with open(shp_path, "rb") as f:
        data = f.read()
    at = 100  # the file header
    while at + 8 <= len(data):
        _number, words = struct.unpack(">ii", data[at:at + 8])
        content = data[at + 8:at + 8 + words * 2]
        at += 8 + words * 2
        shape_type = struct.unpack("<i", content[:4])[0]
        if shape_type not in (3, 5):
            continue
        parts_count, points_count = struct.unpack("<ii", content[36:44])
        starts = list(struct.unpack("<%di" % parts_count, content[44:44 + 4 * parts_count]))
        base = 44 + 4 * parts_count
        coords = struct.unpack("<%dd" % (2 * points_count), content[base:base + 16 * points_count])
        starts.append(points_count)
        for i in range(parts_count):
            yield [(coords[2 * k], coords[2 * k + 1]) for k in range(starts[i], starts[i + 1])]


def read_points(shp_path):
    """Yields the (lon, lat) of each point record (shape type 1), in record order."""
    with open(shp_path, "rb") as f:
        data = f.read()
    at = 100
    while at + 8 <= len(data):
        _number, words = struct.unpack(">ii", data[at:at + 8])
        content = data[at + 8:at + 8 + words * 2]
        at += 8 + words * 2
        if struct.unpack("<i", content[:4])[0] == 1:
            yield struct.unpack("<dd", content[4:20])
        else:
            yield None


def read_table(dbf_path):
    """Yields each row of a dBASE table as a dict of field name to text."""
    with open(dbf_path, "rb") as f:
        data = f.read()
    rows, header_size, row_size = struct.unpack("<IHH", data[4:12])
    fields = []
    at = 32
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b"\0")[0].decode("ascii")
        fields.append((name, data[at + 16]))
        at += 32
    for r in range(rows):
        row = data[header_size + r * row_size:header_size + (r + 1) * row_size]
        values, at = {}, 1  # the first byte is the deletion flag
        for name, size in fields:
            values[name] = row[at:at + size].decode("utf-8", "replace").strip()
            at += size
        yield values
