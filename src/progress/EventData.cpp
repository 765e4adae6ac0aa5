/*
 * Converts seasonal missions and their progress counters between JSON and structs. Both mission
 * forms pass through one pair of templates, where the type of reward selects the list or the
 * single-number overload of Read. Enums are written as integers, the form in which FieldReader
 * reads them back.
 */
#include "progress/EventData.h"

#include "progress/FieldReader.h"

namespace {
// Both mission forms share their keys; only the reward's type differs.
template <class Mission>
void ReadMission(const FieldReader& reader, Mission& mission) {
    reader.Read("id", mission.id);
    reader.Read("value", mission.value);
    reader.Read("type", mission.type);
    reader.Read("rewardType", mission.rewardType);
    reader.Read("reward", mission.reward);
}

template <class Mission>
nlohmann::ordered_json MissionJson(const Mission& mission) {
    nlohmann::ordered_json json;
    json["id"] = mission.id;
    json["value"] = mission.value;
    json["type"] = static_cast<int>(mission.type);
    json["rewardType"] = static_cast<int>(mission.rewardType);
    json["reward"] = mission.reward;
    return json;
}
}  // namespace

void BaseEventData::Read(const FieldReader& reader) { ReadMission(reader, *this); }

nlohmann::ordered_json BaseEventData::ToJson() const { return MissionJson(*this); }

void EventData::Read(const FieldReader& reader) { ReadMission(reader, *this); }

nlohmann::ordered_json EventData::ToJson() const { return MissionJson(*this); }

void PlayerEventData::Read(const FieldReader& reader) {
    reader.Read("type", type);
    // A counter is clamped instead of refused: a stored -3 becomes 0, and 3000000000 becomes
    // 2147483647.
    reader.ReadCount("value", value);
}

nlohmann::ordered_json PlayerEventData::ToJson() const {
    nlohmann::ordered_json json;
    json["type"] = static_cast<int>(type);
    json["value"] = value;
    return json;
}
