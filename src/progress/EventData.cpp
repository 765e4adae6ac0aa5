#include "progress/EventData.h"

#include "progress/FieldReader.h"

void BaseEventData::Read(const FieldReader& reader) {
    reader.Read("id", id);
    reader.Read("value", value);
    reader.Read("type", type);
    reader.Read("rewardType", rewardType);
    reader.Read("reward", reward);
}

nlohmann::ordered_json BaseEventData::ToJson() const {
    nlohmann::ordered_json json;
    json["id"] = id;
    json["value"] = value;
    json["type"] = static_cast<int>(type);
    json["rewardType"] = static_cast<int>(rewardType);
    json["reward"] = reward;
    return json;
}

void EventData::Read(const FieldReader& reader) {
    reader.Read("id", id);
    reader.Read("value", value);
    reader.Read("type", type);
    reader.Read("rewardType", rewardType);
    reader.Read("reward", reward);
}

nlohmann::ordered_json EventData::ToJson() const {
    nlohmann::ordered_json json;
    json["id"] = id;
    json["value"] = value;
    json["type"] = static_cast<int>(type);
    json["rewardType"] = static_cast<int>(rewardType);
    json["reward"] = reward;
    return json;
}

void PlayerEventData::Read(const FieldReader& reader) {
    reader.Read("type", type);
    reader.Read("value", value);
}

nlohmann::ordered_json PlayerEventData::ToJson() const {
    nlohmann::ordered_json json;
    json["type"] = static_cast<int>(type);
    json["value"] = value;
    return json;
}
