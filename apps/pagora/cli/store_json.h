#pragma once
// The page store as JSON, for `pagora dump`:
//
//   {"pages": [{"number": 1, "items": [{"kind": "text", "Left": 1470, ...}, ...]}, ...]}
//
// Each item carries the fields of its record under the record's own names,
// in drawing order; FontName is the face name and Picture the picture's
// pixel size ({"Width": w, "Height": h}, null for a picture object without
// pixels).

#include <nlohmann/json.hpp>

namespace newprev {
struct PrintModule;
}

namespace pagora_cli {

// The pages of `module`'s store; `number` is FirstPageNumber plus the page's
// index, the number the page decoration prints on it.
nlohmann::ordered_json StoreToJson(const newprev::PrintModule& module);

}  // namespace pagora_cli
