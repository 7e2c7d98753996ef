#include "app/sim/Fleet.h"

#include <iterator>
#include <string>

namespace aerotrace::sim {
namespace {

struct Operator {
    const char* callsign;  // ICAO telephony designator
    uint32_t low, high;    // the address block of the country of registration
    int category;          // 3 large, 5 heavy
};

constexpr Operator kOperators[] = {
    {"DLH", 0x3C0000, 0x3FFFFF, 3}, {"EWG", 0x3C0000, 0x3FFFFF, 3}, {"CFG", 0x3C0000, 0x3FFFFF, 3},
    {"AFR", 0x380000, 0x3BFFFF, 3}, {"BAW", 0x400000, 0x43FFFF, 3}, {"EZY", 0x400000, 0x43FFFF, 3},
    {"KLM", 0x480000, 0x487FFF, 3}, {"TRA", 0x480000, 0x487FFF, 3}, {"SWR", 0x4B0000, 0x4B7FFF, 3},
    {"ITY", 0x300000, 0x33FFFF, 3}, {"IBE", 0x340000, 0x37FFFF, 3}, {"VLG", 0x340000, 0x37FFFF, 3},
    {"FIN", 0x460000, 0x467FFF, 3}, {"CLX", 0x4D0000, 0x4D03FF, 5}, {"UAE", 0x896000, 0x896FFF, 5},
    {"QTR", 0x06A000, 0x06A3FF, 5}, {"UAL", 0xA00000, 0xAFFFFF, 5}, {"DAL", 0xA00000, 0xAFFFFF, 5},
    {"FDX", 0xA00000, 0xAFFFFF, 5},
};

struct Register {
    const char* prefix;  // nationality mark and first letter, without the dash
    int letters;         // letters that follow it
    uint32_t low, high;
};

constexpr Register kRegisters[] = {
    {"DE", 3, 0x3C0000, 0x3FFFFF}, {"DE", 3, 0x3C0000, 0x3FFFFF}, {"FG", 3, 0x380000, 0x3BFFFF},
    {"G", 4, 0x400000, 0x43FFFF},  {"PH", 3, 0x480000, 0x487FFF}, {"HB", 3, 0x4B0000, 0x4B7FFF},
};

char Letter(Random& random) {
    return char('A' + random.below(26));
}

std::string FlightNumber(Random& random) {
    std::string number = std::to_string(1 + random.below(random.chance(0.5) ? 999 : 9999));
    // many airlines add letters to keep similar numbers apart: DLH4AB, EZY83VK
    if (number.size() <= 2 && random.chance(0.5)) {
        number += Letter(random);
        number += Letter(random);
    }
    return number;
}

// A squawk an air traffic controller would give: four octal digits, none of the codes kept
// for emergencies, VFR or conspicuity.
int AssignedSquawk(Random& random) {
    for (;;) {
        const int code = (1 + random.below(6)) << 9 | random.below(8) << 6 | random.below(8) << 3 |
                         random.below(8);
        if (code != 01000 && code != 02000) return code;
    }
}

}  // namespace

uint32_t Fleet::freshAddress(uint32_t low, uint32_t high) {
    // Every sixth aircraft's address ends in 0x1A: the byte that the binary frame form
    // escapes, so peers see it doubled in every frame of that aircraft. A small block may
    // have no such address left, and a crowded one no address at all: then the next try
    // goes without the 0x1A, and in the end to the large US block.
    const bool escapeByte = made_ % 6 == 5;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 4096) low = 0xA00000, high = 0xAFFFFF;
        uint32_t address = low + uint32_t(random_.next() % (high - low + 1));
        if (escapeByte && attempt < 64) address = (address & 0xFFFF00u) | 0x1Au;
        if (address < low || address > high || address == 0) continue;
        if (used_.insert(address).second) return address;
    }
}

Identity Fleet::make(AircraftClass kind) {
    Identity id;
    if (kind == AircraftClass::Light) {
        const Register& r = kRegisters[random_.below(int(std::size(kRegisters)))];
        id.address = freshAddress(r.low, r.high);
        id.ident = r.prefix;
        for (int i = 0; i < r.letters; ++i) id.ident += Letter(random_);
        id.modeA = 07000;  // VFR
        id.category = 1;
        id.acas = false;
        id.adsb = random_.chance(0.5);
        id.positionTypeCode = 11 + random_.below(3);
    } else {
        const Operator& op = kOperators[random_.below(int(std::size(kOperators)))];
        id.address = freshAddress(op.low, op.high);
        id.ident = std::string(op.callsign) + FlightNumber(random_);
        id.modeA = AssignedSquawk(random_);
        id.category = op.category;
        id.positionTypeCode = random_.chance(0.8) ? 11 : 9 + random_.below(2);
        if (kind == AircraftClass::Surface) id.positionTypeCode = 5 + surfaceMade_++ % 4;
    }
    ++made_;
    return id;
}

}  // namespace aerotrace::sim
