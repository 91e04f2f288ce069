#pragma once

// Registers the friends screen ("Friends") for templates and gives the friend lists' event handlers to
// the connection's table.
void RegisterSocialComponents();
