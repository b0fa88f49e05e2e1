#include "platform/host/member.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/host/text.h"

namespace platform {

namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::u16string, int32_t> ids;  // by folded name
  std::deque<std::u16string> names;                 // by id; stable references
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();  // never destroyed: keys outlive statics
  return *registry;
}

}  // namespace

MemberKey::MemberKey(std::u16string_view name) {
  Registry& r = TheRegistry();
  std::u16string folded = LowerAscii(name);
  std::lock_guard<std::mutex> lock(r.mutex);
  auto [it, inserted] = r.ids.try_emplace(std::move(folded), static_cast<int32_t>(r.names.size()));
  if (inserted) r.names.emplace_back(name);
  id_ = it->second;
}

const std::u16string& MemberKey::name() const {
  static const std::u16string kNone;
  if (id_ < 0) return kNone;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.names[static_cast<size_t>(id_)];
}

MemberKey DefaultMember() {
  static const MemberKey key(u"[default]");
  return key;
}

}  // namespace platform
