#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Messages.h"

namespace engine {

class AnimClip;
class AnimController;
class Skeleton;

// Owns the loaded skeletons, clips and controllers, by name (the file name without
// ".skeleton.json", ".clip.json" or ".controller.json"). Pointers it hands out stay valid for
// the library's life. Event message names are checked against messageTables: the tables of the
// component classes that can sit on animated objects (the tables must outlive loading).
class AnimLibrary {
 public:
  explicit AnimLibrary(std::vector<const MessageTable*> messageTables);
  ~AnimLibrary();
  AnimLibrary(const AnimLibrary&) = delete;
  AnimLibrary& operator=(const AnimLibrary&) = delete;

  // Loads every skeleton, clip and controller file directly inside folder (not its
  // sub-folders): skeletons first, then clips, then controllers, each kind in file-name order.
  // Names may refer to anything this library loaded before. All or nothing: the first fault
  // throws AssetError (file, place, reason) and leaves the library as it was. A missing folder
  // or a folder without such files is a fault too.
  void loadFolder(const std::string& folder);

  // A content file's text as a JSON document, the first step of every load. Throws AssetError
  // naming file and the line and column of a syntax error or of a number too large for a
  // double; never any other exception.
  static nlohmann::json parseDocument(std::string_view text, const std::string& file);

  // nullptr when nothing of that name is loaded.
  const Skeleton* skeleton(std::string_view name) const;
  const AnimClip* clip(std::string_view name) const;
  const AnimController* controller(std::string_view name) const;
  // The same, but a missing name throws std::invalid_argument naming it and the loaded ones.
  const Skeleton& requireSkeleton(std::string_view name) const;
  const AnimClip& requireClip(std::string_view name) const;
  const AnimController& requireController(std::string_view name) const;

 private:
  template <class T>
  using Map = std::map<std::string, std::unique_ptr<T>, std::less<>>;

  std::vector<const MessageTable*> tables_;
  Map<Skeleton> skeletons_;
  Map<AnimClip> clips_;
  Map<AnimController> controllers_;
};

}  // namespace engine
