"""Writes extra/state_icao24.txt: the blocks of 24-bit aircraft addresses that ICAO allocates
to each state (ICAO Annex 10, Volume III, allocation of aircraft addresses), then the regional
reserves that the state blocks sit in, so the first block that holds an address names it.

One block per line: the name and a blank, TAB, the block's leading bits, "-" up to 24.

usage: address_blocks.py OUT_FILE
"""
import sys

# First address and block size in addresses.
K1, K4, K32, K256, M1, M4 = 1024, 4096, 32768, 262144, 1 << 20, 1 << 22
STATES = [
    (0x004000, K1, "Zimbabwe"), (0x006000, K4, "Mozambique"), (0x008000, K32, "South Africa"),
    (0x010000, K32, "Egypt"), (0x018000, K32, "Libya"), (0x020000, K32, "Morocco"),
    (0x028000, K32, "Tunisia"), (0x030000, K1, "Botswana"), (0x032000, K4, "Burundi"),
    (0x034000, K4, "Cameroon"), (0x035000, K1, "Comoros"), (0x036000, K4, "Congo"),
    (0x038000, K4, "Cote d'Ivoire"), (0x03E000, K4, "Gabon"), (0x040000, K4, "Ethiopia"),
    (0x042000, K4, "Equatorial Guinea"), (0x044000, K4, "Ghana"), (0x046000, K4, "Guinea"),
    (0x048000, K1, "Guinea-Bissau"), (0x04A000, K1, "Lesotho"), (0x04C000, K4, "Kenya"),
    (0x050000, K4, "Liberia"), (0x054000, K4, "Madagascar"), (0x058000, K4, "Malawi"),
    (0x05A000, K1, "Maldives"), (0x05C000, K4, "Mali"), (0x05E000, K1, "Mauritania"),
    (0x060000, K1, "Mauritius"), (0x062000, K4, "Niger"), (0x064000, K4, "Nigeria"),
    (0x068000, K4, "Uganda"), (0x06A000, K1, "Qatar"), (0x06C000, K4, "Central African Republic"),
    (0x06E000, K4, "Rwanda"), (0x070000, K4, "Senegal"), (0x074000, K1, "Seychelles"),
    (0x076000, K1, "Sierra Leone"), (0x078000, K4, "Somalia"), (0x07A000, K1, "Eswatini"),
    (0x07C000, K4, "Sudan"), (0x080000, K4, "United Republic of Tanzania"), (0x084000, K4, "Chad"),
    (0x088000, K4, "Togo"), (0x08A000, K4, "Zambia"),
    (0x08C000, K4, "Democratic Republic of the Congo"), (0x090000, K4, "Angola"),
    (0x094000, K1, "Benin"), (0x096000, K1, "Cabo Verde"), (0x098000, K1, "Djibouti"),
    (0x09A000, K4, "Gambia"), (0x09C000, K4, "Burkina Faso"), (0x09E000, K1, "Sao Tome and Principe"),
    (0x0A0000, K32, "Algeria"), (0x0A8000, K4, "Bahamas"), (0x0AA000, K1, "Barbados"),
    (0x0AB000, K1, "Belize"), (0x0AC000, K4, "Colombia"), (0x0AE000, K4, "Costa Rica"),
    (0x0B0000, K4, "Cuba"), (0x0B2000, K4, "El Salvador"), (0x0B4000, K4, "Guatemala"),
    (0x0B6000, K4, "Guyana"), (0x0B8000, K4, "Haiti"), (0x0BA000, K4, "Honduras"),
    (0x0BC000, K1, "Saint Vincent and the Grenadines"), (0x0BE000, K4, "Jamaica"),
    (0x0C0000, K4, "Nicaragua"), (0x0C2000, K4, "Panama"), (0x0C4000, K4, "Dominican Republic"),
    (0x0C6000, K4, "Trinidad and Tobago"), (0x0C8000, K4, "Suriname"),
    (0x0CA000, K1, "Antigua and Barbuda"), (0x0CC000, K1, "Grenada"), (0x0D0000, K32, "Mexico"),
    (0x0D8000, K32, "Venezuela"), (0x100000, M1, "Russia"), (0x201000, K1, "Namibia"),
    (0x202000, K1, "Eritrea"), (0x300000, K256, "Italy"), (0x340000, K256, "Spain"),
    (0x380000, K256, "France"), (0x3C0000, K256, "Germany"), (0x400000, K256, "United Kingdom"),
    (0x440000, K32, "Austria"), (0x448000, K32, "Belgium"), (0x450000, K32, "Bulgaria"),
    (0x458000, K32, "Denmark"), (0x460000, K32, "Finland"), (0x468000, K32, "Greece"),
    (0x470000, K32, "Hungary"), (0x478000, K32, "Norway"),
    (0x480000, K32, "Netherlands, Kingdom of the"), (0x488000, K32, "Poland"),
    (0x490000, K32, "Portugal"), (0x498000, K32, "Czech Republic"), (0x4A0000, K32, "Romania"),
    (0x4A8000, K32, "Sweden"), (0x4B0000, K32, "Switzerland"), (0x4B8000, K32, "Turkey"),
    (0x4C0000, K32, "Serbia"), (0x4C8000, K1, "Cyprus"), (0x4CA000, K4, "Ireland"),
    (0x4CC000, K4, "Iceland"), (0x4D0000, K1, "Luxembourg"), (0x4D2000, K1, "Malta"),
    (0x4D4000, K1, "Monaco"), (0x500000, K1, "San Marino"), (0x501000, K1, "Albania"),
    (0x501C00, K1, "Croatia"), (0x502C00, K1, "Latvia"), (0x503C00, K1, "Lithuania"),
    (0x504C00, K1, "Republic of Moldova"), (0x505C00, K1, "Slovakia"), (0x506C00, K1, "Slovenia"),
    (0x507C00, K1, "Uzbekistan"), (0x508000, K32, "Ukraine"), (0x510000, K1, "Belarus"),
    (0x511000, K1, "Estonia"), (0x512000, K1, "Republic of Macedonia"),
    (0x513000, K1, "Bosnia and Herzegovina"), (0x514000, K1, "Georgia"),
    (0x515000, K1, "Tajikistan"), (0x516000, K1, "Montenegro"), (0x600000, K1, "Armenia"),
    (0x600800, K1, "Azerbaijan"), (0x601000, K1, "Kyrgyzstan"), (0x601800, K1, "Turkmenistan"),
    (0x680000, K1, "Bhutan"), (0x681000, K1, "Micronesia"), (0x682000, K1, "Mongolia"),
    (0x683000, K1, "Kazakhstan"), (0x684000, K1, "Palau"), (0x700000, K4, "Afghanistan"),
    (0x702000, K4, "Bangladesh"), (0x704000, K4, "Myanmar"), (0x706000, K4, "Kuwait"),
    (0x708000, K4, "Lao PDR"), (0x70A000, K4, "Nepal"), (0x70C000, K1, "Oman"),
    (0x70E000, K4, "Cambodia"), (0x710000, K32, "Saudi Arabia"),
    (0x718000, K32, "Republic of Korea"), (0x720000, K32, "Democratic People's Republic of Korea"),
    (0x728000, K32, "Iraq"), (0x730000, K32, "Iran"), (0x738000, K32, "Israel"),
    (0x740000, K32, "Jordan"), (0x748000, K32, "Lebanon"), (0x750000, K32, "Malaysia"),
    (0x758000, K32, "Philippines"), (0x760000, K32, "Pakistan"), (0x768000, K32, "Singapore"),
    (0x770000, K32, "Sri Lanka"), (0x778000, K32, "Syria"), (0x780000, K256, "China"),
    (0x7C0000, K256, "Australia"), (0x800000, K256, "India"), (0x840000, K256, "Japan"),
    (0x880000, K32, "Thailand"), (0x888000, K32, "Viet Nam"), (0x890000, K4, "Yemen"),
    (0x894000, K4, "Bahrain"), (0x895000, K1, "Brunei Darussalam"),
    (0x896000, K4, "United Arab Emirates"), (0x897000, K1, "Solomon Islands"),
    (0x898000, K4, "Papua New Guinea"), (0x899000, K1, "Taiwan"), (0x8A0000, 65536, "Indonesia"),
    (0x900000, K1, "Marshall Islands"), (0x901000, K1, "Cook Islands"), (0x902000, K1, "Samoa"),
    (0xA00000, M1, "United States"), (0xC00000, K256, "Canada"), (0xC80000, K32, "New Zealand"),
    (0xC88000, K4, "Fiji"), (0xC8A000, K1, "Nauru"), (0xC8C000, K1, "Saint Lucia"),
    (0xC8D000, K1, "Tonga"), (0xC8E000, K1, "Kiribati"), (0xC90000, K1, "Vanuatu"),
    (0xE00000, K256, "Argentina"), (0xE40000, K256, "Brazil"), (0xE80000, K4, "Chile"),
    (0xE84000, K4, "Ecuador"), (0xE88000, K4, "Paraguay"), (0xE8C000, K4, "Peru"),
    (0xE90000, K4, "Uruguay"), (0xE94000, K4, "Bolivia"), (0xF00000, K4, "ICAO (temporary)"),
    (0xF09000, K1, "ICAO (special use)"),
]
# The regional reserves, after every state block they hold.
REGIONS = [
    (0x200000, 1 << 19, "AFI region"), (0x500000, M1, "EUR/NAT region"),
    (0x600000, 1 << 19, "MID region"), (0x680000, 1 << 19, "ASIA region"),
    (0x900000, M1, "NAM/PAC region"),
]


def bits(first, size):
    width = 24 - (size.bit_length() - 1)
    if size & (size - 1) or first % size:
        raise SystemExit("not a block: %06X + %d" % (first, size))
    return format(first >> (24 - width), "0%db" % width).ljust(24, "-")


def main():
    blocks = STATES + REGIONS
    if len(blocks) > 200:
        raise SystemExit("more blocks than the station reads")
    with open(sys.argv[1], "w", newline="") as out:
        for first, size, name in blocks:
            out.write("%s \t%s\r\n" % (name, bits(first, size)))
    print("state_icao24.txt: %d blocks" % len(blocks))


if __name__ == "__main__":
    main()
