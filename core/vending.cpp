// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT

#include "core/vending.h"

#include "core/currency.h"
#include "core/dispense.h"
#include "core/panelops.h"
#include "core/prices.h"

// Must run before the first press: a new MachineState has zero stock everywhere, so every
// selection would read as out of order.
void onLoad(MachineState& state) {
    state.marqueeText = IDLE_MESSAGE;
    state.credit = 0.0;
    state.itemStock.fill(INITIAL_STOCK);
    state.itemPrice = PRICE_TABLE;
}

void dropOnSlot(MachineState& state, DropSource source) {
    if (const Coin* coin = findCoin(source))
        state.credit += coin->value;
    state.marqueeText = displayAmount(state.credit);
}

void refund(MachineState& state, PanelOps& panel) {
    // Recorded before the credit is cleared; with no credit it still writes a zero amount to the
    // change box.
    state.changeAmount = state.credit;
    panel.setChangeText(formatCurrency(*state.changeAmount));
    state.credit = 0.0;
    state.marqueeText = IDLE_MESSAGE;
}

void pressSelection(MachineState& state, PanelOps& panel, int index) {
    if (state.itemStock[index] <= 0) {
        state.marqueeText = OUT_OF_ORDER_MESSAGE;
        return;
    }
    const double price = state.itemPrice[index];
    // Holds the price on the display until a sale below or releaseSelection() unfreezes it; with
    // too little credit, only the release does.
    state.displayFrozen = true;
    panel.setDisplayTimer(0);
    panel.setDisplayText(displayAmount(price));

    // Money is compared and subtracted in whole cents: a credit that shows
    // the price buys it, and the change never comes out below zero.
    const auto creditCents = toCents(state.credit);
    const auto priceCents = toCents(price);
    if (!(state.credit > 0 && creditCents >= priceCents))
        return;

    panel.setCanTop(CAN_START_TOP);
    panel.setCanTimer(CAN_PERIOD_MS);
    // A credit of 4.0 against 2.2 gives 400 - 220 = 180 cents, so 1.8.
    state.changeAmount = static_cast<double>(creditCents - priceCents) / 100.0;
    panel.setChangeText(formatCurrency(*state.changeAmount));
    state.credit = 0.0;
    --state.itemStock[index];
    state.marqueeText = IDLE_MESSAGE;
    state.displayFrozen = false;
    panel.setDisplayTimer(DISPLAY_PERIOD_MS);
}

void releaseSelection(MachineState& state, PanelOps& panel) {
    // Exact comparison works because load, refund and sale all assign 0.0. After a sold-out press
    // this also replaces the out-of-order text.
    state.marqueeText = state.credit == 0 ? IDLE_MESSAGE : displayAmount(state.credit);
    state.displayFrozen = false;
    panel.setDisplayTimer(DISPLAY_PERIOD_MS);
}
