/*
 * Joins an error's parts into one message and keeps them separately.
 */
#include "engine/anim/AssetError.h"

namespace engine {

namespace {
std::string compose(const std::string& file, const std::string& place, const std::string& reason) {
  return place.empty() ? file + ": " + reason : file + ": " + place + ": " + reason;
}
}  // namespace

// The base is built first, so compose reads the strings before the members move them away.
AssetError::AssetError(std::string file, std::string place, std::string reason)
    : std::runtime_error(compose(file, place, reason)),
      file_(std::move(file)),
      place_(std::move(place)),
      reason_(std::move(reason)) {}

}  // namespace engine
