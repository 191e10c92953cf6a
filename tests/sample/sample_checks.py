"""What the sample's data checks share: a table source's labels and the
closing lines of a check."""


def table_labels(text):
    """The labels of a table source (src/epk/NAME.txt): its header line,
    then a row a line, "ID::LABEL::..."."""
    labels = set()
    for line in text.splitlines()[1:]:
        fields = line.split("::")
        if len(fields) >= 3:
            labels.add(fields[1])
    return labels


def verdict(checked_name, checked, faults_name, faults):
    """Prints "CHECKED_NAME N" and "FAULTS_NAME N"; the exit code: 0 when
    something was checked and nothing was wrong."""
    print(f"{checked_name} {checked}")
    print(f"{faults_name} {faults}")
    return 0 if faults == 0 and checked > 0 else 1
