#pragma once
// The affordable-knife hint: offers in the counter's buy box, with its price, the first knife
// of the shop's grid that has a price (a free knife is everyone's), is not owned, not in
// `offered` and that `balance` pays for; notes it in Modules::knifeName / knifeCost and adds it to
// `offered`, so a closed offer does not come back.
#include <string>
#include <vector>

namespace pp {

class CoinScript;

void OfferAffordableKnife(CoinScript& counter, int balance, std::vector<std::string>& offered);

}  // namespace pp
