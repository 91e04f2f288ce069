#pragma once

// Registers the play screen's component types ("Play", "SearchingSpinner") for templates and scenes.
void RegisterPlayComponents();
