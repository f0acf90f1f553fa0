# A folder where the dependency file would go: it cannot be replaced.
mkdir case.d
