#pragma once
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// What a message carries. Animation events may carry one argument; delayed calls carry none;
// a message one component sends another may carry two reals (a power and a duration).
enum class ArgKind { None, Float, Int, String, FloatPair };

std::string_view argKindName(ArgKind kind);

struct MessageArg {
  ArgKind kind = ArgKind::None;
  float f = 0.0f;
  int i = 0;
  std::string s;
  float f2 = 0.0f;  // the second real of a FloatPair

  static MessageArg none() { return {}; }
  static MessageArg ofFloat(float v) { return {ArgKind::Float, v, 0, {}}; }
  static MessageArg ofInt(int v) { return {ArgKind::Int, 0.0f, v, {}}; }
  static MessageArg ofString(std::string v) { return {ArgKind::String, 0.0f, 0, std::move(v)}; }
  static MessageArg ofFloats(float a, float b) { return {ArgKind::FloatPair, a, 0, {}, b}; }
};

struct MessageEntry {
  std::string name;
  ArgKind kind = ArgKind::None;  // the argument the method takes
  std::function<void(Component&, const MessageArg&)> call;
};

// The messages a component class accepts, by name. A message whose method takes no argument
// accepts any argument and ignores it; a method that takes an argument needs that kind (an int
// argument also serves a float method).
class MessageTable {
 public:
  const MessageEntry* find(std::string_view name) const;
  // True when name is in the table and its method can take an argument of this kind.
  bool accepts(std::string_view name, ArgKind given) const;
  // Whether the entry's method can take an argument of this kind.
  static bool takes(const MessageEntry& entry, ArgKind given) {
    return entry.kind == ArgKind::None || entry.kind == given || (entry.kind == ArgKind::Float && given == ArgKind::Int);
  }
  std::span<const MessageEntry> entries() const { return entries_; }

 protected:
  std::vector<MessageEntry> entries_;
};

// The table of one component class T:
//   static inline const engine::Messages<HitReaction> kMessages{
//       {"SetDamage", &HitReaction::SetDamage}, {"HitReact", &HitReaction::HitReact}};
// Methods may take nothing, a float, an int, a const std::string& or two floats.
template <class T>
class Messages : public MessageTable {
 public:
  struct Item {
    MessageEntry entry;
    Item(std::string_view name, void (T::*m)()) {
      entry = {std::string(name), ArgKind::None, [m](Component& c, const MessageArg&) { (static_cast<T&>(c).*m)(); }};
    }
    Item(std::string_view name, void (T::*m)(float)) {
      entry = {std::string(name), ArgKind::Float, [m](Component& c, const MessageArg& a) {
                 (static_cast<T&>(c).*m)(a.kind == ArgKind::Int ? static_cast<float>(a.i) : a.f);
               }};
    }
    Item(std::string_view name, void (T::*m)(int)) {
      entry = {std::string(name), ArgKind::Int, [m](Component& c, const MessageArg& a) { (static_cast<T&>(c).*m)(a.i); }};
    }
    Item(std::string_view name, void (T::*m)(float, float)) {
      entry = {std::string(name), ArgKind::FloatPair,
               [m](Component& c, const MessageArg& a) { (static_cast<T&>(c).*m)(a.f, a.f2); }};
    }
    Item(std::string_view name, void (T::*m)(const std::string&)) {
      entry = {std::string(name), ArgKind::String,
               [m](Component& c, const MessageArg& a) { (static_cast<T&>(c).*m)(a.s); }};
    }
  };
  Messages(std::initializer_list<Item> items) {
    for (const Item& it : items) entries_.push_back(it.entry);
  }
};

}  // namespace engine
