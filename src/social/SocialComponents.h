#pragma once

// Gives the friend lists' event handlers to the connection's table.
void RegisterSocialComponents();
