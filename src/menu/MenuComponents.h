#pragma once

// Registers the component types of the menu folder for templates and scenes: "Menu", "Main", "Settings",
// "PlaceholderScreen", "Flash" and "LightGroup".
void RegisterMenuComponents();
