#include "tracking/AircraftDatabase.h"

#include "station/Station.h"

namespace aerotrace {

AircraftDatabase::AircraftDatabase(Station& station) : station_(station) {}

void AircraftDatabase::LoadJets(bool) {}
void AircraftDatabase::Loadicao24() {}
AirframeRecord AircraftDatabase::findairframe(uint32_t) const { return {}; }
std::string AircraftDatabase::AA2Land(uint32_t) const { return "ufo       "; }
void AircraftDatabase::reportufo(uint32_t) {}
void AircraftDatabase::reportseen(uint32_t, std::string_view, std::string_view, std::string_view,
                                  char, std::string_view) {}
void AircraftDatabase::reportselect(uint32_t, std::string_view, std::string_view,
                                    std::string_view) {}

}  // namespace aerotrace
