// Training: the server is told when it starts and ends, and the client changes scene on its answers.
#include "connection/SocketManager.h"

void SocketManager::TrainingPlay() {
    SendMyIdOnly("trainingPlay");
}

void SocketManager::TrainingExit() {
    SendMyIdOnly("trainingExit");
}

void SocketManager::OnTrainingPlay(const net::Json&) {
    LoadSceneFor("trainingPlay", "Offline");
}

void SocketManager::OnTrainingExit(const net::Json&) {
    LoadSceneFor("trainingExit", "Menu");
}
