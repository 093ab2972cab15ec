#pragma once
// The affordable-knife hint: after a coin pickup, offers in the counter's buy box the first
// knife of the shop's grid (after the default knife 0) that is not owned and that `balance`
// pays for, and notes it in Modules::knifeName / knifeCost.
namespace pp {

class CoinScript;

void OfferAffordableKnife(CoinScript& counter, int balance);

}  // namespace pp
