#pragma once

// Registers the component types of the menu folder for templates and scenes: "Menu", "Main", "Settings",
// "Flash" and "LightGroup".
void RegisterMenuComponents();
