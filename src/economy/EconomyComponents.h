#pragma once

// Registers the economy's screens ("Shop", "Inventory", "Daily") and the advert overlay for templates, and
// gives the disc and daily-reward events' handlers to the connection's table.
void RegisterEconomyComponents();
