#pragma once

// Gives the disc and daily-reward events' handlers to the connection's table.
void RegisterEconomyComponents();
