#pragma once
// One everyday thing the result screen compares the damage with ("Vilket motsvarar ca 1.428.760
// koppar kaffe"). `Name` is the plural, used for every count but one.
#include <string>

#include "platform/data/data_asset.h"

namespace ember {

class PriceTableItem final : public DataAsset {
  EMBER_DATA_ASSET(PriceTableItem)

 public:
  std::string Name;
  std::string NameInSingular;  // may be empty: then `Name` serves for one too
  std::string One;             // "en" or "ett", the word for one that agrees with the item
  float CostInSEK = 1;         // kronor, more than 0

  const std::string& GetSingularName() const {
    return NameInSingular.empty() ? Name : NameInSingular;
  }

  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("NameInSingular", NameInSingular);
    v("One", One);
    v("CostInSEK", CostInSEK);
  }
};

}  // namespace ember
